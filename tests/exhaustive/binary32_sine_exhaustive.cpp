// binary32_sine over all 2^32 bit patterns. On Linux, where the compiler has
// libquadmath (ALAN_HAVE_QUADMATH), each finite result is compared with
// glibc's sin; where the two differ, libquadmath's binary128 sinq decides
// which is correctly rounded (or reports that its result lies too near a
// binary64 midpoint to decide). Every target checks the digest of
// all results against the committed one, which the Linux run computes while
// it checks the results: equal digests are equal bits.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "edit/binary32_sine.h"
#include "tests/exhaustive/sine_digest.h"
#include "tests/exhaustive/thread_count.h"
#include "tests/support/program_precision.h"

#if !defined(_WIN32) && defined(ALAN_HAVE_QUADMATH)
#include <quadmath.h>
#endif

namespace {

// Runs `each(pattern, result)` over all patterns on the test's threads and
// returns the digest; `counted` is the number of calls that returned true.
template <typename Each>
std::uint64_t run_all_patterns(Each each, std::uint64_t& counted) {
  std::vector<std::uint64_t> hashes(static_cast<std::size_t>(test_exhaustive::chunk_count));
  std::atomic<std::uint64_t> next_chunk{0}, total{0};
  const auto work = [&] {
    const test_support::program_precision precision;  // per thread
    std::uint64_t local = 0;
    for (;;) {
      const std::uint64_t c = next_chunk.fetch_add(1);
      if (c >= test_exhaustive::chunk_count) break;
      hashes[static_cast<std::size_t>(c)] = test_exhaustive::sine_chunk_hash(c, each, local);
    }
    total.fetch_add(local);
  };
  const unsigned thread_count = test_exhaustive::thread_count();
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < thread_count; ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  counted = total.load();
  std::printf("all 2^32 patterns on %u threads (ALAN_TEST_THREADS)\n", thread_count);
  return test_exhaustive::join_chunk_hashes(hashes.data());
}

#if !defined(_WIN32) && defined(ALAN_HAVE_QUADMATH)

// The lowest failing pattern of a kind, and how many there are.
struct failures {
  std::atomic<std::uint64_t> count{0};
  std::atomic<std::uint32_t> first{0xFFFFFFFFu};
  void add(std::uint32_t pattern) {
    count.fetch_add(1);
    std::uint32_t seen = first.load();
    while (pattern < seen && !first.compare_exchange_weak(seen, pattern)) {
    }
  }
};

// The correctly rounded sine of x by binary128, or false when the binary128
// value lies within 2^-108 of itself of a binary64 midpoint: libquadmath's
// error is below that, but then it cannot tell the side.
bool decide(float x, double& correct) {
  const __float128 q = sinq(static_cast<__float128>(x));
  const double nearest = static_cast<double>(q);
  const double other = std::nextafter(nearest, q > nearest ? INFINITY : -INFINITY);
  const __float128 midpoint = (static_cast<__float128>(nearest) + other) / 2;
  correct = nearest;
  return fabsq(q - midpoint) > fabsq(q) * static_cast<__float128>(0x1p-108);
}

struct comparison {
  std::atomic<std::uint64_t> glibc_differs{0};
  failures ours_wrong, glibc_wrong, undecided, not_nan;
};

void report(const char* what, const failures& f) {
  if (f.count.load() == 0) return;
  ADD_FAILURE() << f.count.load() << " inputs " << what << ", the first 0x" << std::hex
                << f.first.load();
}

TEST(Binary32SineExhaustive, CorrectlyRoundedAgainstGlibcAndBinary128) {
  comparison c;
  std::uint64_t checked = 0;
  const auto compare = [&c](std::uint32_t pattern, double ours) {
    const float x = std::bit_cast<float>(pattern);
    if ((pattern & 0x7F800000u) == 0x7F800000u) {
      if (!std::isnan(ours)) c.not_nan.add(pattern);
      return false;
    }
    const double glibc = std::sin(static_cast<double>(x));
    if (std::bit_cast<std::uint64_t>(glibc) == std::bit_cast<std::uint64_t>(ours)) return true;
    c.glibc_differs.fetch_add(1);
    double correct;
    if (!decide(x, correct)) {
      c.undecided.add(pattern);
      return true;
    }
    if (std::bit_cast<std::uint64_t>(correct) != std::bit_cast<std::uint64_t>(ours)) {
      c.ours_wrong.add(pattern);
    }
    if (std::bit_cast<std::uint64_t>(correct) != std::bit_cast<std::uint64_t>(glibc)) {
      c.glibc_wrong.add(pattern);
    }
    return true;
  };
  const std::uint64_t digest = run_all_patterns(compare, checked);
  std::printf(
      "checked %llu finite patterns: glibc's sin differs on %llu, of which glibc is wrong on "
      "%llu (the first 0x%08x), ours on %llu, undecided %llu\n",
      static_cast<unsigned long long>(checked),
      static_cast<unsigned long long>(c.glibc_differs.load()),
      static_cast<unsigned long long>(c.glibc_wrong.count.load()), c.glibc_wrong.first.load(),
      static_cast<unsigned long long>(c.ours_wrong.count.load()),
      static_cast<unsigned long long>(c.undecided.count.load()));
  std::printf("digest 0x%016llx\n", static_cast<unsigned long long>(digest));
  EXPECT_EQ(checked, 2 * std::uint64_t{0x7F800000u});
  report("not correctly rounded", c.ours_wrong);
  report("where binary128 lies too near a midpoint to decide", c.undecided);
  report("infinite or NaN without a NaN result", c.not_nan);
  EXPECT_EQ(digest, test_exhaustive::expected_sine_digest) << "digest 0x" << std::hex << digest;
}

// Once, by hand (--gtest_also_run_disabled_tests): every finite pattern
// against binary128 directly, without glibc in between.
TEST(Binary32SineExhaustive, DISABLED_EveryPatternAgainstBinary128) {
  failures ours_wrong, undecided;
  std::uint64_t checked = 0;
  const auto compare = [&](std::uint32_t pattern, double ours) {
    if ((pattern & 0x7F800000u) == 0x7F800000u) return false;
    double correct;
    if (!decide(std::bit_cast<float>(pattern), correct)) {
      undecided.add(pattern);
    } else if (std::bit_cast<std::uint64_t>(correct) != std::bit_cast<std::uint64_t>(ours)) {
      ours_wrong.add(pattern);
    }
    return true;
  };
  const std::uint64_t digest = run_all_patterns(compare, checked);
  std::printf(
      "against binary128: %llu finite patterns, %llu wrong, %llu undecided, digest 0x%016llx\n",
      static_cast<unsigned long long>(checked),
      static_cast<unsigned long long>(ours_wrong.count.load()),
      static_cast<unsigned long long>(undecided.count.load()),
      static_cast<unsigned long long>(digest));
  EXPECT_EQ(checked, 2 * std::uint64_t{0x7F800000u});
  report("not correctly rounded", ours_wrong);
  report("where binary128 lies too near a midpoint to decide", undecided);
  EXPECT_EQ(digest, test_exhaustive::expected_sine_digest) << "digest 0x" << std::hex << digest;
}

#else

// Windows, and Linux without libquadmath: the same results as the Linux
// run, bit for bit.
TEST(Binary32SineExhaustive, DigestEqualsTheLinuxOne) {
  std::uint64_t counted = 0;
  const std::uint64_t digest =
      run_all_patterns([](std::uint32_t, double) { return false; }, counted);
  std::printf("digest 0x%016llx\n", static_cast<unsigned long long>(digest));
  EXPECT_EQ(digest, test_exhaustive::expected_sine_digest) << "digest 0x" << std::hex << digest;
}

#endif

}  // namespace
