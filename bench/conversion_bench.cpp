// The two conversions against the standard library on the same inputs:
// decimal_to_real against strtof and std::from_chars<float> on 10,000 mixed
// value texts, edit_real_value against std::to_chars(float, scientific, 6) and
// snprintf("%.6E") on 10,000 random finite floats. Each iteration converts
// the whole set; compare the medians of the repetitions.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "edit/decimal_to_real.h"
#include "edit/value_edit.h"

namespace {

constexpr int input_count = 10000;

std::uint64_t next_random(std::uint64_t& state) {
  state += 0x9e3779b97f4a7c15u;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}

std::string random_digits(std::uint64_t& state, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    const int lowest = i == 0 ? 1 : 0;
    s.push_back(static_cast<char>(
        '0' + lowest +
        static_cast<int>(next_random(state) % static_cast<std::uint64_t>(10 - lowest))));
  }
  return s;
}

// A quarter each: short integers ("90"), short decimals ("2.5"), exponent
// forms ("1.25E-7"), long digit strings (10 to 24 digits with a point). All
// are texts that every one of the three parsers accepts whole.
const std::vector<std::string>& value_texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    std::uint64_t state = 42;
    for (int i = 0; i < input_count; ++i) {
      const auto r = next_random(state);
      std::string t;
      switch (i % 4) {
        case 0:
          t = random_digits(state, 1 + static_cast<int>(r % 3));
          break;
        case 1:
          t = random_digits(state, 1 + static_cast<int>(r % 3)) + "." +
              random_digits(state, 1 + static_cast<int>((r >> 8) % 3));
          break;
        case 2:
          t = random_digits(state, 1) + "." + random_digits(state, 1 + static_cast<int>(r % 6)) +
              "E" + ((r >> 8) % 2 ? "-" : "") + std::to_string((r >> 16) % 38);
          break;
        default: {
          std::string d = random_digits(state, 10 + static_cast<int>(r % 15));
          d.insert(d.begin() + static_cast<std::ptrdiff_t>(1 + (r >> 8) % (d.size() - 1)), '.');
          t = d;
          break;
        }
      }
      if ((r >> 40) % 8 == 0) t = "-" + t;
      out.push_back(t);
    }
    return out;
  }();
  return texts;
}

const std::vector<float>& random_floats() {
  static const std::vector<float> values = [] {
    std::vector<float> out;
    std::uint64_t state = 7;
    while (out.size() < input_count) {
      const auto bits = static_cast<std::uint32_t>(next_random(state));
      if ((bits & 0x7F800000u) != 0x7F800000u) out.push_back(std::bit_cast<float>(bits));
    }
    return out;
  }();
  return values;
}

void BM_decimal_to_real(benchmark::State& state) {
  const auto& texts = value_texts();
  for (auto _ : state) {
    for (const auto& t : texts) {
      const edit::real_conversion r = edit::decimal_to_real(t.data(), t.size());
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * input_count);
}

void BM_strtof(benchmark::State& state) {
  const auto& texts = value_texts();
  for (auto _ : state) {
    for (const auto& t : texts) {
      char* end = nullptr;
      const float f = std::strtof(t.c_str(), &end);
      benchmark::DoNotOptimize(f);
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetItemsProcessed(state.iterations() * input_count);
}

void BM_from_chars_float(benchmark::State& state) {
  const auto& texts = value_texts();
  for (auto _ : state) {
    for (const auto& t : texts) {
      float f = 0;
      const auto r = std::from_chars(t.data(), t.data() + t.size(), f);
      benchmark::DoNotOptimize(f);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * input_count);
}

void BM_edit_real_value(benchmark::State& state) {
  const auto& values = random_floats();
  char out[edit::max_edit_text];
  for (auto _ : state) {
    for (const float v : values) {
      const int n = edit::edit_real_value(v, edit::list_real_descriptor, out);
      benchmark::DoNotOptimize(n);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * input_count);
}

void BM_to_chars_scientific_6(benchmark::State& state) {
  const auto& values = random_floats();
  char out[64];
  for (auto _ : state) {
    for (const float v : values) {
      const auto r = std::to_chars(out, out + sizeof out, v, std::chars_format::scientific, 6);
      benchmark::DoNotOptimize(r);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * input_count);
}

void BM_snprintf_6E(benchmark::State& state) {
  const auto& values = random_floats();
  char out[64];
  for (auto _ : state) {
    for (const float v : values) {
      const int n = std::snprintf(out, sizeof out, "%.6E", static_cast<double>(v));
      benchmark::DoNotOptimize(n);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * input_count);
}

BENCHMARK(BM_decimal_to_real);
BENCHMARK(BM_strtof);
BENCHMARK(BM_from_chars_float);
BENCHMARK(BM_edit_real_value);
BENCHMARK(BM_to_chars_scientific_6);
BENCHMARK(BM_snprintf_6E);

}  // namespace

BENCHMARK_MAIN();
