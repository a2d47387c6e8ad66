// binary32_sine over a spread sample of its inputs, in the ordinary suite: a
// fault that only the pass over all 2^32 patterns would find (a threshold, a
// coefficient, the wrap of a quadrant, the bound that sends an input to the
// exact evaluation) changes some of these results, and so their digest. The
// sample is 2^24 patterns, one in every 256 with its low byte spread by a
// multiplicative hash, so that every binade, every step of the table and
// both reductions are crossed many times, and every pattern within 1024 of
// each bound between the paths, with both signs, and a sample of the inputs
// whose rounding only the exact step decides (sine_hard_patterns.h), where
// faults of that step show, with both signs. The digest of the results in
// that order was computed on x86-64 Linux from results the exhaustive pass
// checked correct, and is the same on every target.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "edit/binary32_sine.h"
#include "tests/edit/sample_digest.h"
#include "tests/edit/sine_hard_patterns.h"
#include "tests/support/program_precision.h"

namespace {

using test_edit::mix;

constexpr std::uint64_t expected_sampled_digest = 0x437511dff1043b14u;

// The bounds between the sine's paths (edit/binary32_sine.cpp): 2^-26, the
// largest binary32 below pi/1024 and below pi/4, 64, and the largest finite
// value and infinity.
constexpr std::uint32_t bounds[] = {0x32800000u, 0x3B490FDAu, 0x3F490FDAu,
                                    0x42800000u, 0x7F7FFFFFu, 0x7F800000u};

std::uint64_t add(std::uint64_t h, std::uint32_t pattern) {
  const double result = edit::binary32_sine(std::bit_cast<float>(pattern));
  return mix(h ^ std::bit_cast<std::uint64_t>(result));
}

TEST(Binary32SineSampled, DigestOfTheSampleIsTheCommittedOne) {
  const test_support::program_precision precision;
  std::uint64_t h = 0;
  for (std::uint32_t i = 0; i < (std::uint32_t{1} << 24); ++i) {
    h = add(h, test_edit::spread_pattern(i));
  }
  for (const std::uint32_t bound : bounds) {
    for (std::uint32_t sign : {0u, 0x80000000u}) {
      for (std::uint32_t p = bound - 1024; p != bound + 1024; ++p) h = add(h, p | sign);
    }
  }
  for (const std::uint32_t hard : test_edit::sine_hard_patterns) {
    h = add(add(h, hard), hard | 0x80000000u);
  }
  EXPECT_EQ(h, expected_sampled_digest) << "digest 0x" << std::hex << h;
}

}  // namespace
