// The state of the active input or output statement: the statement
// descriptor with the queued items, and what the drivers keep while they run.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The growable buffer holding the header and the queued items of the active
// statement: 20000 bytes at first, grown by another 20000 whenever fewer
// than 1000 would remain after an append. Items are packed bytes: a type
// code followed by the captured value (output) or the storage address
// (input); text items carry a 4-byte length and a copy of their characters.
struct statement_descriptor {
  static constexpr std::size_t initial_size = 20000;
  static constexpr std::size_t growth = 20000;
  static constexpr std::size_t reserve = 1000;

  unsigned char* bytes = nullptr;
  std::size_t size = 0;    // bytes allocated
  std::size_t used = 0;    // bytes queued
  std::size_t cursor = 0;  // next byte the driver takes

  // Empties the descriptor (allocating it on first use).
  void reset();
  // Empties it and writes the header of a statement on `unit`; the cursor
  // is left after the header, at the first item.
  void begin(statement_kind kind, std::int32_t unit);
  // Appends `count` bytes, growing the buffer; raises 6700 when memory runs out.
  void append(const void* data, std::size_t count);
  void append_byte(unsigned char byte) { append(&byte, 1); }
  // Takes `count` bytes at the cursor into `out`.
  void take(void* out, std::size_t count);
  unsigned char take_byte();
  // Releases the buffer.
  void release();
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
statement_state& statement_globals();

}  // namespace rtio
