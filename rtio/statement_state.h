// The state of the active input or output statement: the statement
// descriptor with the queued items, and what the drivers keep while they run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rtio/short_copy.h"
#include "rtio/unit_record.h"

namespace rtio {

// Item type codes shared by output and input statements.
enum item_code : unsigned char {
  item_integer4 = 3,
  item_text = 10,
  item_real4 = 11,
};

// Markers that follow the items of an input statement.
enum descriptor_marker : unsigned char {
  marker_end = 0,   // the statement is complete
  marker_more = 1,  // more items follow later: the driver returns and waits
};

// Statement kinds recorded in the descriptor header.
enum statement_kind : unsigned char {
  kind_list_write = 1,
  kind_list_read = 2,
};

// The buffer holding the header and the queued items of the active
// statement, in static storage. Items are packed bytes: a type code followed
// by the captured value (output) or the storage address (input); text items
// carry a 4-byte length and a copy of their characters.
//
// Its room, from the statements this program makes: a header is 6 bytes
// (kind, 4-byte unit, options). The longest output statement is a banner row,
// one text of 54 characters: 6 + 1 + 4 + 54 = 65 bytes; an area row is
// 6 + 5 (integer) + 26 (the 21-character label) + 5 (real) = 42; an input
// statement is 6 + 3 * (1 + 8 + 1) (code, address, marker) + 1 = 37. No
// statement grows with the input, so 65 bytes is the most the program needs;
// the room of 256 also takes texts of up to 245 characters from other callers
// of the run-time. Items beyond the room are refused with 6700, the report of
// a text copy that cannot be had.
struct statement_descriptor {
  static constexpr std::size_t room = 256;

  unsigned char bytes[room] = {};
  std::size_t used = 0;    // bytes queued
  std::size_t cursor = 0;  // next byte the driver takes

  // Empties the descriptor.
  void reset() { used = cursor = 0; }
  // Empties it and writes the header of a statement on `unit` (kind, unit,
  // no options); the cursor is left after the header, at the first item.
  void begin(statement_kind kind, std::int32_t unit) {
    bytes[0] = kind;
    std::memcpy(bytes + 1, &unit, sizeof unit);
    bytes[1 + sizeof unit] = 0;
    used = cursor = header_size;
  }
  static constexpr std::size_t header_size = 2 + sizeof(std::int32_t);
  // Appends `count` bytes; raises 6700 when they do not fit the room left.
  // Defined here so that a copy of a fixed size becomes plain moves.
  void append(const void* data, std::size_t count) {
    if (count > room - used) refuse_items();
    copy_short(bytes + used, static_cast<const unsigned char*>(data), count);
    used += count;
  }
  void append_byte(unsigned char byte) { append(&byte, 1); }
  // Appends a type code, a 4-byte length and `length` characters.
  void append_text(unsigned char code, const char* text, std::int32_t length) {
    const std::size_t count = static_cast<std::size_t>(length);
    if (count + 1 + sizeof length > room - used) refuse_items();
    bytes[used] = code;
    std::memcpy(bytes + used + 1, &length, sizeof length);
    copy_short(bytes + used + 1 + sizeof length, reinterpret_cast<const unsigned char*>(text),
               count);
    used += count + 1 + sizeof length;
  }
  // Takes `count` bytes at the cursor into `out`.
  void take(void* out, std::size_t count) {
    std::memcpy(out, bytes + cursor, count);
    cursor += count;
  }
  unsigned char take_byte() { return bytes[cursor++]; }

 private:
  // Raises 6700, the report of a text copy that cannot be had.
  [[noreturn]] static void refuse_items();
};

// Process-global state of the statements; set afresh at start-up
// (reset_console_io_state).
struct statement_state {
  statement_descriptor descriptor;
  bool first_transfer = false;  // input: the next transfer opens the statement
  unit_record* unit = nullptr;  // the record the active statement uses

  // Composition of an output record.
  int pending_blanks = 0;      // blanks still to be emitted before the next characters
  int columns_left = 0;        // free columns of the current record, 79 at its start
  bool separator_due = false;  // the next value is preceded by a separator column
  int record_chars = 0;        // characters emitted since the record began
};
// Defined here so that each statement finds it without a call.
inline statement_state& statement_globals() {
  static statement_state state;
  return state;
}

}  // namespace rtio
