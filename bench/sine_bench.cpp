// binary32_sine against glibc's sin on the same inputs, sets of 10,000 each:
// "typical", angles of 1 to 179 degrees converted to stored radians as the
// program converts them (times the single-precision pi, times its 1/180,
// rounded to single), and "large", radians of 2^24 to 2^127 in magnitude.
// Each iteration takes the sine of the whole set; compare the medians of the
// repetitions.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/random_inputs.h"
#include "edit/binary32_sine.h"

namespace {

constexpr int input_count = 10000;

using bench::next_random;

const std::vector<float>& typical_angles() {
  static const std::vector<float> angles = [] {
    const double pi = static_cast<double>(std::bit_cast<float>(std::uint32_t{0x40490FDB}));
    const double one_over_180 =
        static_cast<double>(std::bit_cast<float>(std::uint32_t{0x3BB60B61}));
    std::vector<float> out;
    std::uint64_t state = 17;
    for (int i = 0; i < input_count; ++i) {
      const double unit = static_cast<double>(next_random(state) >> 11) * 0x1p-53;
      const auto degrees = static_cast<float>(1.0 + 178.0 * unit);
      out.push_back(static_cast<float>(static_cast<double>(degrees) * pi * one_over_180));
    }
    return out;
  }();
  return angles;
}

const std::vector<float>& large_angles() {
  static const std::vector<float> angles = [] {
    std::vector<float> out;
    std::uint64_t state = 29;
    for (int i = 0; i < input_count; ++i) {
      const std::uint64_t r = next_random(state);
      const auto exponent = static_cast<std::uint32_t>(127 + 24 + r % 104);  // 2^24 to 2^127
      const auto bits = (exponent << 23) | static_cast<std::uint32_t>((r >> 8) & 0x7FFFFF) |
                        static_cast<std::uint32_t>((r >> 40) & 0x80000000u);
      out.push_back(std::bit_cast<float>(bits));
    }
    return out;
  }();
  return angles;
}

template <typename Sine>
void run(benchmark::State& state, const std::vector<float>& angles, Sine sine) {
  for (auto _ : state) {
    double sum = 0;
    for (const float x : angles) sum += sine(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(angles.size()));
}

double own(float x) {
  return edit::binary32_sine(x);
}
double glibc(float x) {
  return std::sin(static_cast<double>(x));
}

void BM_sine_own_typical(benchmark::State& s) {
  run(s, typical_angles(), own);
}
void BM_sine_glibc_typical(benchmark::State& s) {
  run(s, typical_angles(), glibc);
}
void BM_sine_own_large(benchmark::State& s) {
  run(s, large_angles(), own);
}
void BM_sine_glibc_large(benchmark::State& s) {
  run(s, large_angles(), glibc);
}
BENCHMARK(BM_sine_own_typical);
BENCHMARK(BM_sine_glibc_typical);
BENCHMARK(BM_sine_own_large);
BENCHMARK(BM_sine_glibc_large);

}  // namespace

BENCHMARK_MAIN();
