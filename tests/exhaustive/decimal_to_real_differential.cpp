// Ten million seeded value texts through decimal_to_real, compared with the
// independent exact reference. Each thread walks its own seeded stream, so
// the texts are the same whatever the number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "edit/decimal_to_real.h"
#include "tests/edit/decimal_reference.h"
#include "tests/edit/decimal_text_generator.h"
#include "tests/exhaustive/thread_count.h"

namespace {

// Threads claim stream numbers from a shared atomic counter, and each number seeds its own
// generator, so scheduling decides who converts a text but not which texts exist. Each text goes
// through decimal_to_real and the reference, and error codes and result bits are compared. Outcome
// tallies stay local to a stream and are added to the atomics when it ends; mismatch texts go into
// a list under a mutex. Totals and reports are read only after all threads are joined.
constexpr std::uint64_t text_count = 10'000'000;
constexpr std::uint64_t stream_length = 50'000;  // texts per seeded stream
// 10,000,000 / 50,000 gives 200 streams, seeded 1000 to 1199. The length must divide text_count
// exactly, or the final check on the number of texts fails.
constexpr std::uint64_t stream_count = text_count / stream_length;

TEST(DecimalToRealDifferential, TenMillionSeededTexts) {
  std::atomic<std::uint64_t> next_stream{0};
  std::atomic<std::uint64_t> mismatches{0};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> outcomes[4] = {};  // stored, 6102, 6103, 6104
  std::mutex report_lock;
  std::vector<std::string> reports;

  const auto work = [&] {
    for (;;) {
      const std::uint64_t stream = next_stream.fetch_add(1);
      if (stream >= stream_count) break;
      test_reference::decimal_text_generator generator(1000 + stream);
      std::uint64_t local[4] = {};
      for (std::uint64_t i = 0; i < stream_length; ++i) {
        const std::string text = generator.next();
        const edit::real_conversion got = edit::decimal_to_real(text.data(), text.size());
        const test_reference::conversion_outcome want =
            test_reference::reference_decimal_to_real(text);
        // When both sides report the same error the value is ignored. Otherwise bits are compared,
        // which tells -0 from +0, as a float comparison would not.
        const bool same = got.error == want.error &&
                          (got.error != 0 || std::bit_cast<std::uint32_t>(got.value) == want.bits);
        // Maps the reference's error to a slot: 0 stays 0, 6102 gives 1 and 6104 gives 3.
        ++local[want.error == 0 ? 0 : want.error - 6101];
        if (!same) {
          mismatches.fetch_add(1);
          std::lock_guard<std::mutex> guard(report_lock);
          // Every mismatch is counted, but only the first ten to arrive are kept as text.
          if (reports.size() < 10) {
            char line[160];
            std::snprintf(line, sizeof line, "got %d %08x, reference %d %08x: ", got.error,
                          std::bit_cast<std::uint32_t>(got.value), want.error, want.bits);
            reports.push_back(line + text);
          }
        }
      }
      for (int k = 0; k < 4; ++k) outcomes[k].fetch_add(local[k]);
      checked.fetch_add(stream_length);
    }
  };

  const unsigned thread_count = test_exhaustive::thread_count();
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < thread_count; ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();

  for (const auto& r : reports) ADD_FAILURE() << r;
  std::printf(
      "checked %llu texts on %u threads: %llu stored, %llu error 6102, %llu error 6103, %llu error "
      "6104; %llu mismatches\n",
      static_cast<unsigned long long>(checked.load()), thread_count,
      static_cast<unsigned long long>(outcomes[0].load()),
      static_cast<unsigned long long>(outcomes[1].load()),
      static_cast<unsigned long long>(outcomes[2].load()),
      static_cast<unsigned long long>(outcomes[3].load()),
      static_cast<unsigned long long>(mismatches.load()));
  EXPECT_EQ(checked.load(), text_count);
  EXPECT_EQ(mismatches.load(), 0u);
}

}  // namespace
