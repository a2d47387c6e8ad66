// The two conversions against the standard library on the same inputs, sets
// of 10,000 each: decimal_to_real against strtof and std::from_chars<float>
// on mixed value texts ("mix"), on short texts ("short") and on the
// dialogue's own texts ("dialogue"); edit_real_value against
// std::to_chars(float, scientific, 6) and snprintf("%.6E") on random finite
// floats ("random") and on triangle areas ("area"). Each iteration converts
// the whole set; compare the medians of the repetitions.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/random_inputs.h"
#include "edit/decimal_to_real.h"
#include "edit/value_edit.h"

namespace {

constexpr int input_count = 10000;

using bench::next_random;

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

// Short texts: 1 to 4 digits, a third plain ("907"), a third with a point
// ("2.5", ".75", "12."), a third with a small exponent ("3e2", "1.5E-3",
// "25e+1"); an eighth negative.
const std::vector<std::string>& short_texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    std::uint64_t state = 43;
    for (int i = 0; i < input_count; ++i) {
      const auto r = next_random(state);
      const int count = 1 + static_cast<int>(r % 4);
      std::string t = random_digits(state, count);
      if (i % 3 != 0 && (r >> 8) % 2 == 0) {
        t.insert(t.begin() + static_cast<std::ptrdiff_t>((r >> 12) % (t.size() + 1)), '.');
      }
      if (i % 3 == 2) {
        t += (r >> 16) % 2 ? "e" : "E";
        const auto sign = (r >> 20) % 3;
        if (sign == 1) t += "-";
        if (sign == 2) t += "+";
        t += std::to_string((r >> 24) % 20);
      } else if (i % 3 == 1 && t.find('.') == std::string::npos) {
        t.insert(t.begin() + static_cast<std::ptrdiff_t>((r >> 12) % (t.size() + 1)), '.');
      }
      if ((r >> 40) % 8 == 0) t = "-" + t;
      out.push_back(t);
    }
    return out;
  }();
  return texts;
}

// The texts a user types at the dialogue: sides and angles such as "3",
// "4", "90", "2.5", "60", "100000", "1e10", in random order.
const std::vector<std::string>& dialogue_texts() {
  static const std::vector<std::string> texts = [] {
    const char* const typed[] = {"3", "4", "90", "2", "60", "2.5", "12", "45", "100000", "1e10"};
    std::vector<std::string> out;
    std::uint64_t state = 44;
    for (int i = 0; i < input_count; ++i) out.push_back(typed[next_random(state) % 10]);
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

// Areas of triangles as the dialogue computes them: two sides of 1 to 4
// digits, possibly with a point, and a whole angle of 1 to 179 degrees.
const std::vector<float>& area_floats() {
  static const std::vector<float> values = [] {
    std::vector<float> out;
    std::uint64_t state = 8;
    const auto side = [&] {
      const auto r = next_random(state);
      const double whole = static_cast<double>(1 + r % 9999);
      return (r >> 20) % 2 ? whole : whole / static_cast<double>(1 + (r >> 24) % 100);
    };
    while (out.size() < input_count) {
      const float a = static_cast<float>(side());
      const float b = static_cast<float>(side());
      const float angle = static_cast<float>(1 + next_random(state) % 179);
      const float radians = static_cast<float>(angle * 3.14159265358979323846 / 180);
      out.push_back(static_cast<float>(0.5 * a * b * std::sin(static_cast<double>(radians))));
    }
    return out;
  }();
  return values;
}

using text_set = const std::vector<std::string>& (*)();
using float_set = const std::vector<float>& (*)();

void BM_decimal_to_real(benchmark::State& state, text_set set) {
  const auto& texts = set();
  for (auto _ : state) {
    for (const auto& t : texts) {
      const edit::real_conversion r = edit::decimal_to_real(t.data(), t.size());
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * input_count);
}

void BM_strtof(benchmark::State& state, text_set set) {
  const auto& texts = set();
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

void BM_from_chars_float(benchmark::State& state, text_set set) {
  const auto& texts = set();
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

void BM_edit_real_value(benchmark::State& state, float_set set) {
  const auto& values = set();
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

void BM_to_chars_scientific_6(benchmark::State& state, float_set set) {
  const auto& values = set();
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

void BM_snprintf_6E(benchmark::State& state, float_set set) {
  const auto& values = set();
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

BENCHMARK_CAPTURE(BM_decimal_to_real, mix, value_texts);
BENCHMARK_CAPTURE(BM_decimal_to_real, short, short_texts);
BENCHMARK_CAPTURE(BM_decimal_to_real, dialogue, dialogue_texts);
BENCHMARK_CAPTURE(BM_strtof, mix, value_texts);
BENCHMARK_CAPTURE(BM_strtof, short, short_texts);
BENCHMARK_CAPTURE(BM_strtof, dialogue, dialogue_texts);
BENCHMARK_CAPTURE(BM_from_chars_float, mix, value_texts);
BENCHMARK_CAPTURE(BM_from_chars_float, short, short_texts);
BENCHMARK_CAPTURE(BM_from_chars_float, dialogue, dialogue_texts);
BENCHMARK_CAPTURE(BM_edit_real_value, random, random_floats);
BENCHMARK_CAPTURE(BM_edit_real_value, area, area_floats);
BENCHMARK_CAPTURE(BM_to_chars_scientific_6, random, random_floats);
BENCHMARK_CAPTURE(BM_to_chars_scientific_6, area, area_floats);
BENCHMARK_CAPTURE(BM_snprintf_6E, random, random_floats);
BENCHMARK_CAPTURE(BM_snprintf_6E, area, area_floats);

}  // namespace

BENCHMARK_MAIN();
