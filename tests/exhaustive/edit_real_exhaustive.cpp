// Every finite binary32 pattern, both signs, through edit_real_value with the
// list-directed descriptor, compared with the independent reference (exact
// value rounded half up to 7 significant digits, laid out by the form rule).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "edit/value_edit.h"
#include "tests/edit/float_edit_reference.h"
#include "tests/exhaustive/thread_count.h"

namespace {

// Workers claim blocks of magnitudes from an atomic counter until the range is used up. For each
// magnitude the reference text is made once and then serves both signs, the negative one being
// expected to differ only by a leading minus. Counts are gathered per thread and added at the end,
// while failures go straight to shared atomics, which are read after the join.
constexpr std::uint64_t magnitude_count = 0x7F800000u;  // finite magnitudes: 0 to 0x7F7FFFFF
// 65536 patterns per claim keep contention on the counter low; the range splits into 0x7F80 =
// 32640 such blocks.
constexpr std::uint64_t block = 1u << 16;

TEST(EditRealExhaustive, EveryFiniteBinary32) {
  std::atomic<std::uint64_t> next_block{0};
  std::atomic<std::uint64_t> mismatches{0};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint32_t> first_failure{0xFFFFFFFFu};

  const auto work = [&] {
    char want[32];
    char got[edit::max_edit_text];
    std::uint64_t local_checked = 0;
    for (;;) {
      const std::uint64_t start = next_block.fetch_add(block);
      if (start >= magnitude_count) break;
      const std::uint64_t stop = std::min(start + block, magnitude_count);
      for (std::uint64_t i = start; i < stop; ++i) {
        const auto bits = static_cast<std::uint32_t>(i);
        bool ok = false;
        const int n = test_reference::reference_edit_magnitude(bits, want, ok);
        for (const std::uint32_t pattern : {bits, bits | 0x80000000u}) {
          const int length =
              edit::edit_real_value(std::bit_cast<float>(pattern), edit::list_real_descriptor, got);
          // Negative zero is edited without a sign, so for bits == 0 both patterns must give the
          // same text.
          const bool negative = pattern != bits && bits != 0;
          const int offset = negative ? 1 : 0;
          // The length is tested first, so memcmp sees only characters written for this value. For
          // 6.0 the reference gives "6.000000", n = 8; for -6.0 the length must be 9 and the
          // comparison starts at got + 1.
          const bool same = ok && length == n + offset && (!negative || got[0] == '-') &&
                            std::memcmp(got + offset, want, static_cast<std::size_t>(n)) == 0;
          if (!same) {
            mismatches.fetch_add(1);
            std::uint32_t seen = first_failure.load();
            // Keeps the lowest failing pattern whatever the thread order: a failed exchange
            // reloads seen, and the loop ends once seen is no larger than pattern.
            while (pattern < seen && !first_failure.compare_exchange_weak(seen, pattern)) {
            }
          }
        }
        local_checked += 2;
      }
    }
    checked.fetch_add(local_checked);
  };

  const unsigned thread_count = test_exhaustive::thread_count();
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < thread_count; ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();

  std::printf("checked %llu finite binary32 patterns on %u threads, %llu mismatches\n",
              static_cast<unsigned long long>(checked.load()), thread_count,
              static_cast<unsigned long long>(mismatches.load()));
  EXPECT_EQ(checked.load(), 2 * magnitude_count);
  EXPECT_EQ(mismatches.load(), 0u)
      << "first failing pattern 0x" << std::hex << first_failure.load();
}

}  // namespace
