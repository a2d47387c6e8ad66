// Copies and blank fills of the few dozen bytes a statement moves at a time,
// inline and without a loop the compiler would turn back into a call: words
// of 16, 8, 4, 2 or 1 bytes, the last overlapping the one before it, so that
// no byte outside the span is read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rtio {

namespace detail {

struct block16 {
  unsigned char bytes[16];
};

template <typename Word>
inline void copy_word(unsigned char* to, const unsigned char* from) {
  Word word;
  std::memcpy(&word, from, sizeof word);
  std::memcpy(to, &word, sizeof word);
}

// The first and the last `sizeof(Word)` bytes of a span of 1 to 2 words.
template <typename Word>
inline void copy_ends(unsigned char* to, const unsigned char* from, std::size_t count) {
  copy_word<Word>(to, from);
  copy_word<Word>(to + count - sizeof(Word), from + count - sizeof(Word));
}

}  // namespace detail

inline void copy_short(unsigned char* to, const unsigned char* from, std::size_t count) {
  if (count >= 16) {
    const std::size_t last = count - 16;
    for (std::size_t i = 0; i < last; i += 16) detail::copy_word<detail::block16>(to + i, from + i);
    detail::copy_word<detail::block16>(to + last, from + last);
  } else if (count >= 8) {
    detail::copy_ends<std::uint64_t>(to, from, count);
  } else if (count >= 4) {
    detail::copy_ends<std::uint32_t>(to, from, count);
  } else if (count >= 2) {
    detail::copy_ends<std::uint16_t>(to, from, count);
  } else if (count == 1) {
    to[0] = from[0];
  }
}

// The same ladder as copy_short, every word taken from the start of the
// blanks, so that it is stored as a constant; copy_short from the blanks
// would load its last word at an offset known only at run time.
inline void fill_blanks(unsigned char* to, std::size_t count) {
  static constexpr unsigned char blanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                               ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (count >= 16) {
    const std::size_t last = count - 16;
    for (std::size_t i = 0; i < last; i += 16) detail::copy_word<detail::block16>(to + i, blanks);
    detail::copy_word<detail::block16>(to + last, blanks);
  } else if (count >= 8) {
    detail::copy_word<std::uint64_t>(to, blanks);
    detail::copy_word<std::uint64_t>(to + count - 8, blanks);
  } else if (count >= 4) {
    detail::copy_word<std::uint32_t>(to, blanks);
    detail::copy_word<std::uint32_t>(to + count - 4, blanks);
  } else if (count >= 2) {
    detail::copy_word<std::uint16_t>(to, blanks);
    detail::copy_word<std::uint16_t>(to + count - 2, blanks);
  } else if (count == 1) {
    to[0] = ' ';
  }
}

}  // namespace rtio
