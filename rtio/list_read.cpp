// List-directed input: each transfer queues its item in the statement
// descriptor and runs the driver up to the item's marker, so that records are
// read only when a value needs a character.
#include "rtio/list_read.h"

#include "edit/list_scan.h"
#include "rt/error_report.h"
#include "rt/process_state.h"
#include "rtio/record_transport.h"
#include "rtio/statement_state.h"

namespace rtio {

namespace {

// The first transfer: selects the unit, writes the line end that a shared
// record still owes to standard output, and starts the scanner.
void open_list_read(statement_state& s) {
  unit_record& unit = select_console_unit(direction::input);
  s.unit = &unit;
  unit.non_advancing = false;
  if (unit.has(line_end_owed)) {
    // One record serves both directions and was last used for output: the
    // typed line then starts below the prompt. The flag stays set until the
    // input record ends.
    write_line_end(unit, ' ');
    unit.last_index = -1;
    unit.position = 0;
  }
  unit.clear(record_begun);

  edit::scan_state& scan = edit::scan_globals();
  scan.last_separator = ',';
  scan.pending_repeats = 0;
  scan.ended_by_record_end = false;
  scan.scan_mode = edit::scan_mode_kind::plain;
  scan.value_length = 0;
}

// Walks the queued entries from the cursor: returns at a "more" marker, and
// at the end marker finishes the record unless the last value already did.
void list_read_driver(statement_state& s) {
  statement_descriptor& d = s.descriptor;
  edit::scan_state& scan = edit::scan_globals();
  for (;;) {
    const unsigned char entry = d.take_byte();
    if (entry == marker_more) return;
    if (entry == marker_end) {
      if (!scan.ended_by_record_end) finish_input_record(*s.unit);
      return;
    }
    // item_real4: the only item kind this run-time reads.
    void* address;
    d.take(&address, sizeof address);
    s.item_address = address;
    s.element_size = 4;
    s.element_count = 1;
    for (int i = 0; i < s.element_count; ++i) {
      // After a slash the remaining elements keep their values.
      if (scan.last_separator == '/' && scan.pending_repeats == 0) continue;
      edit::scan_list_value(static_cast<float*>(s.item_address) + i);
    }
  }
}

int run_transfer(statement_state& s) {
  if (s.first_transfer) {
    s.first_transfer = false;
    open_list_read(s);
  }
  list_read_driver(s);
  return s.status;
}

}  // namespace

int begin_list_read(int unit) {
  statement_state& s = statement_globals();
  s.descriptor.begin(kind_list_read, unit);
  s.descriptor.cursor = s.descriptor.used;
  s.first_transfer = true;
  s.status = 0;
  return 0;
}

int read_real4_item(float* item) {
  rt::error_globals().statement_context = rt::context_read;
  statement_state& s = statement_globals();
  s.descriptor.append_byte(item_real4);
  s.descriptor.append(&item, sizeof item);
  s.descriptor.append_byte(marker_more);
  return run_transfer(s);
}

int end_list_read() {
  rt::error_globals().statement_context = rt::context_read;
  statement_state& s = statement_globals();
  s.descriptor.append_byte(marker_end);
  return run_transfer(s);
}

void finish_input_record(unit_record& unit) {
  if (!unit.non_advancing) {
    if (rt::is_character_device(0)) {
      // A terminal hands over one typed line per read: drop what is left of
      // it. When nothing was read yet, a line is read and dropped too.
      if (unit.position == 0 && unit.last_index == -1) next_input_char(unit);
      unit.position = 0;
      unit.last_index = -1;
    } else {
      // A file or pipe: skip through the next LF; the following lines stay.
      while (next_input_char(unit) != '\n') {
      }
    }
  }
  unit.clear(line_end_owed);
}

}  // namespace rtio
