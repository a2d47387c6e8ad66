// Skipping blank runs in lanes of 16, 8 and 1 bytes, widest first, with the
// same result as reading the bytes one at a time.
#include "rtio/blank_run.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "edit/input_syntax.h"
#include "rt/process_state.h"

namespace rtio {

namespace {

using edit::carriage_return;
using edit::line_feed;

// Byte-parallel tests on eight bytes held in one word, the first byte in the
// low bits (load_word). The tests work on each byte alone: no carry crosses
// from one byte to the next.
constexpr std::uint64_t low_bits = 0x7f7f7f7f7f7f7f7fu;
constexpr std::uint64_t high_bits = ~low_bits;

constexpr std::uint64_t all_bytes(unsigned char c) {
  return 0x0101010101010101u * c;
}

// The eight bytes from b as one word, the first in the low bits on either
// byte order.
inline std::uint64_t load_word(const unsigned char* b) {
  std::uint64_t x;
  std::memcpy(&x, b, sizeof x);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}

// The high bit of each byte that is not zero, and no other bit.
constexpr std::uint64_t nonzero_bytes(std::uint64_t x) {
  return (((x & low_bits) + low_bits) | x) & high_bits;
}

// The lanes of skip_blank_run, widest first. Each skips, from `p` and never
// at or past `end`, the bytes of a blank run: blanks (edit::is_blank) and,
// when `redirected`, LFs; each returns where it stopped. The two fast lanes
// add to `lfs_seen` a high bit for each LF they skip (at a terminal the bits
// mean nothing); the byte lane sets `record_ended` when it skips a record.

// Sixteen bytes at a time, as one vector of the compiler's (one SSE2
// register on x86), while all of them are in the run; it stops at the first
// block that is not, for the word lane to find which byte ends the run.
[[gnu::always_inline]] inline int skip_blanks_by_16(const unsigned char* b, int p, int end,
                                                    bool redirected, std::uint64_t& lfs_seen) {
#if defined(__GNUC__)
  // Lanes are all ones where the test holds.
  using bytes16 = unsigned char __attribute__((vector_size(16)));
  // At a terminal an LF is not skipped: the LF lanes then test for a blank
  // again, and what they find is not taken for a record end.
  const unsigned char line_end_byte = redirected ? line_feed : edit::blank;
  while (end - p >= 16) {
    bytes16 x;
    std::memcpy(&x, b + p, sizeof x);
    const auto lfs = x == line_end_byte;
    const auto skippable = (x == edit::blank) | (x == edit::tab) | lfs;
    std::uint64_t all[2];
    std::uint64_t lf_lanes[2];
    std::memcpy(all, &skippable, sizeof all);
    std::memcpy(lf_lanes, &lfs, sizeof lf_lanes);
    // Only whether every lane, or any LF lane, holds is asked: the order of
    // the lanes in the words does not matter.
    if ((all[0] & all[1]) != ~std::uint64_t{0}) break;
    lfs_seen |= (lf_lanes[0] | lf_lanes[1]) & high_bits;
    p += 16;
  }
#endif
  return p;
}

// Eight bytes at a time in one word while all of them are in the run; in the
// first word that holds another byte, the bytes in front of it are skipped.
[[gnu::always_inline]] inline int skip_blanks_by_8(const unsigned char* b, int p, int end,
                                                   bool redirected, std::uint64_t& lfs_seen) {
  // At a terminal every byte counts as not an LF, so an LF ends the run.
  const std::uint64_t not_lf_mask = redirected ? 0 : high_bits;
  while (end - p >= 8) {
    const std::uint64_t x = load_word(b + p);
    const std::uint64_t not_lf = nonzero_bytes(x ^ all_bytes(line_feed));
    const std::uint64_t other = nonzero_bytes(x ^ all_bytes(edit::blank)) &
                                nonzero_bytes(x ^ all_bytes(edit::tab)) & (not_lf | not_lf_mask);
    if (other != 0) {
      // The bytes in front of the first other one (the low ones) are skipped.
      const int skipped = std::countr_zero(other) / 8;
      lfs_seen |= ~not_lf & high_bits & ((std::uint64_t{1} << (skipped * 8)) - 1);
      return p + skipped;
    }
    lfs_seen |= ~not_lf & high_bits;
    p += 8;
  }
  return p;
}

// A byte at a time, and, when redirected, a CR with the rest of its line
// through its LF, as end_input_record ends a record (not when the LF is not
// in the buffer).
[[gnu::always_inline]] inline int skip_blanks_by_1(const unsigned char* b, int p, int end,
                                                   bool redirected, bool& record_ended) {
  while (p < end) {
    const unsigned char c = b[p];
    if (edit::is_blank(c)) {
      ++p;
      continue;
    }
    if (!redirected) break;
    if (c == line_feed) {
      ++p;
      record_ended = true;
      continue;
    }
    if (c != carriage_return) break;
    const void* lf = std::memchr(b + p, line_feed, static_cast<std::size_t>(end - p));
    if (lf == nullptr) break;
    p = static_cast<int>(static_cast<const unsigned char*>(lf) - b) + 1;
    record_ended = true;
  }
  return p;
}

}  // namespace

void skip_blank_run(unit_record& unit) {
  const bool redirected = !rt::is_character_device(0);
  const unsigned char* const b = unit.buffer;
  const int end = unit.last_index + 1;
  std::uint64_t lfs_seen = 0;
  int p = skip_blanks_by_16(b, unit.position, end, redirected, lfs_seen);
  p = skip_blanks_by_8(b, p, end, redirected, lfs_seen);
  bool record_ended = redirected && lfs_seen != 0;
  unit.position = skip_blanks_by_1(b, p, end, redirected, record_ended);
  if (record_ended) unit.clear(line_end_owed);
}

blank_run_skip skip_blank_run_lane(blank_run_lane lane, const unsigned char* bytes, int from,
                                   int end, bool redirected) {
  std::uint64_t lfs_seen = 0;
  bool record_ended = false;
  int p = from;
  switch (lane) {
    case blank_run_lane::by_16:
      p = skip_blanks_by_16(bytes, from, end, redirected, lfs_seen);
      break;
    case blank_run_lane::by_8:
      p = skip_blanks_by_8(bytes, from, end, redirected, lfs_seen);
      break;
    case blank_run_lane::by_1:
      p = skip_blanks_by_1(bytes, from, end, redirected, record_ended);
      break;
  }
  return {p, record_ended || (redirected && lfs_seen != 0)};
}

}  // namespace rtio
