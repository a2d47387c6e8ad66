// The console unit: the unit table and the choice of record per statement.
#include "rtio/console_unit.h"

namespace rtio {

unit_record& console_output_record() {
  console_state& units = console_globals();
  if (unit_record* output = units.slots[console_output_slot]) return *output;
  unit_record& first = *units.slots[first_console_slot];
  first.handle = 1;
  return first;
}

unit_record& first_console_record() {
  return *console_globals().slots[first_console_slot];
}

}  // namespace rtio
