// The console unit: its unit records, the unit table and the selection of the
// record a statement uses.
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

// Slots of the unit table.
inline constexpr int first_console_slot = 62;
inline constexpr int console_output_slot = 63;
inline constexpr int internal_unit_slot = 64;

// Process-global state of the console I/O core.
struct console_state {
  unit_record* slots[internal_unit_slot + 1] = {};  // 1..61 numbered units, 62..64 fixed
};
console_state& console_globals();

enum class direction { output, input };

// Start-up, in two steps around the floating-point traps (rt/startup.cpp
// holds the order): the internal-file unit and the first console record, then
// the console output record when standard input or output is not a
// character device. Both raise 6700 when memory runs out.
void create_console_records();
void create_console_output_record();

// The record an output or input statement uses, its handle prepared.
unit_record& select_console_unit(direction d);

// The record that carries standard output: slot 63, or slot 62 with its
// handle set to 1.
unit_record& console_output_record();

// The first console record (slot 62): the input record, or the shared one.
unit_record& first_console_record();

// The exit handler, registered by start-up: writes a line end standard
// output still owes and releases the records. Runs once.
void close_units_at_exit();

}  // namespace rtio
