// List-directed input: each transfer queues its item in the statement
// descriptor and runs the driver up to the item's marker, so that records are
// read only when a value needs a character.
#include "rtio/list_read.h"

#include <cstring>

#include "edit/input_syntax.h"
#include "rt/error_report.h"
#include "rtio/console_unit.h"
#include "rtio/list_scan.h"
#include "rtio/record_read.h"
#include "rtio/statement_state.h"

namespace rtio {

namespace {

// The first transfer: selects the unit, writes the line end that a shared
// record still owes to standard output, and starts the scanner.
void open_list_read(statement_state& s) {
  unit_record& unit = select_console_unit(direction::input);
  s.unit = &unit;
  open_input_record(unit);
  reset_list_scan();
}

// Walks the queued entries from the cursor: returns at a "more" marker, and
// at the end marker finishes the record unless the last value already did.
void list_read_driver(statement_state& s) {
  statement_descriptor& d = s.descriptor;
  scan_state& scan = scan_globals();
  for (;;) {
    const unsigned char entry = d.take_byte();
    if (entry == marker_more) return;
    if (entry == marker_end) {
      if (!scan.ended_by_record_end) end_input_record(*s.unit);
      return;
    }
    // item_real4: the only item kind this run-time reads.
    void* address;
    d.take(&address, sizeof address);
    // After a slash the remaining items keep their values.
    if (scan.last_separator == edit::slash && scan.pending_repeats == 0) continue;
    scan_list_value(static_cast<float*>(address));
  }
}

int run_transfer(statement_state& s) {
  if (s.first_transfer) {
    s.first_transfer = false;
    open_list_read(s);
  }
  list_read_driver(s);
  return 0;
}

}  // namespace

int begin_list_read(int unit) {
  statement_state& s = statement_globals();
  s.descriptor.begin(kind_list_read, unit);
  s.first_transfer = true;
  return 0;
}

int read_real4_item(float* item) {
  rt::error_globals().statement_context = rt::context_read;
  statement_state& s = statement_globals();
  // Code, address and the "more" marker, appended as one entry.
  unsigned char entry[1 + sizeof item + 1];
  entry[0] = item_real4;
  std::memcpy(entry + 1, &item, sizeof item);
  entry[1 + sizeof item] = marker_more;
  s.descriptor.append(entry, sizeof entry);
  return run_transfer(s);
}

int end_list_read() {
  rt::error_globals().statement_context = rt::context_read;
  statement_state& s = statement_globals();
  s.descriptor.append_byte(marker_end);
  return run_transfer(s);
}

}  // namespace rtio
