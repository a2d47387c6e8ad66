// List-directed input statements: begin, one call per item, end.
#pragma once

#include "rtio/console_unit.h"

namespace rtio {

int begin_list_read(int unit);     // unit: rtio::default_unit
int read_real4_item(float* item);  // transfers one value into *item
int end_list_read();

// The console unit's input record end: on a terminal the rest of the buffer
// is discarded; redirected, input is consumed through the next LF. Clears the
// owed line end.
void finish_input_record(unit_record& unit);

}  // namespace rtio
