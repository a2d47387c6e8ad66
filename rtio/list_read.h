// List-directed input statements: begin, one call per item, end.
#pragma once

namespace rtio {

int begin_list_read(int unit);     // unit: rtio::default_unit (list_write.h), the console
int read_real4_item(float* item);  // transfers one value into *item
int end_list_read();

}  // namespace rtio
