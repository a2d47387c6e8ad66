// A unit record: the buffer a statement fills or reads, and its state. The
// console unit owns the records; the record transport and the statements
// work on them.
#pragma once

#include <cstdint>

namespace rtio {

inline constexpr int console_buffer_size = 132;

// Status flags of a unit record.
enum unit_flag : std::uint32_t {
  record_begun = 1u << 0,   // the current output record's control character is consumed
  line_end_owed = 1u << 1,  // an output record was written, its CR LF not yet
};

// A unit record; both console records are named rt::console_unit_name.
struct unit_record {
  int handle = 0;  // 0 standard input, 1 standard output
  std::uint32_t flags = 0;
  unsigned char* buffer = nullptr;
  int position = 0;
  int last_index = -1;
  int buffer_size = 0;

  bool has(unit_flag f) const { return (flags & f) != 0; }
  void set(unit_flag f) { flags |= f; }
  void clear(unit_flag f) { flags &= ~static_cast<std::uint32_t>(f); }
};

}  // namespace rtio
