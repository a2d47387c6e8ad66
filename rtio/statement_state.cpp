// The statement descriptor and the state of the active statement.
#include "rtio/statement_state.h"

#include <cstring>

#include "edit/error_numbers.h"
#include "rt/error_report.h"

namespace rtio {

statement_state& statement_globals() {
  static statement_state state;
  return state;
}

void statement_descriptor::begin(statement_kind kind, std::int32_t unit) {
  reset();
  append_byte(kind);
  append(&unit, sizeof unit);
  append_byte(0);  // no options
  cursor = used;   // the drivers take the items that follow the header
}

void statement_descriptor::append(const void* data, std::size_t count) {
  if (count > room - used)
    rt::raise_runtime_error(error_number::heap_space_exceeded, rt::context_none);
  if (count != 0) std::memcpy(bytes + used, data, count);
  used += count;
}

void statement_descriptor::take(void* out, std::size_t count) {
  std::memcpy(out, bytes + cursor, count);
  cursor += count;
}

unsigned char statement_descriptor::take_byte() {
  return bytes[cursor++];
}

}  // namespace rtio
