// List-directed output statements: begin, one call per item, end.
#pragma once

#include <cstdint>

namespace rtio {

inline constexpr int default_unit = -1;  // the marker for the console unit

int begin_list_write(int unit);
int write_integer4_item(std::int32_t value);
int write_text_item(const char* text, std::int32_t length);  // a negative length counts as 0
int write_real4_item(float value);
int end_list_write();

}  // namespace rtio
