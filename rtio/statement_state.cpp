// The statement descriptor and the state of the active statement.
#include "rtio/statement_state.h"

#include <cstdlib>
#include <cstring>

#include "edit/error_numbers.h"
#include "rt/error_report.h"

namespace rtio {

statement_state& statement_globals() {
  static statement_state state;
  return state;
}

void statement_descriptor::reset() {
  if (bytes == nullptr) {
    bytes = static_cast<unsigned char*>(std::malloc(initial_size));
    if (bytes == nullptr)
      rt::raise_runtime_error(error_number::heap_space_exceeded, rt::context_none);
    size = initial_size;
  }
  used = 0;
  cursor = 0;
}

void statement_descriptor::begin(statement_kind kind, std::int32_t unit) {
  reset();
  append_byte(kind);
  append(&unit, sizeof unit);
  append_byte(0);  // no options
  cursor = used;   // the drivers take the items that follow the header
}

void statement_descriptor::append(const void* data, std::size_t count) {
  if (bytes == nullptr) reset();
  std::size_t wanted = size;
  while (wanted - used < count + reserve) wanted += growth;
  if (wanted != size) {
    void* grown = std::realloc(bytes, wanted);
    if (grown == nullptr)
      rt::raise_runtime_error(error_number::heap_space_exceeded, rt::context_none);
    bytes = static_cast<unsigned char*>(grown);
    size = wanted;
  }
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

void statement_descriptor::release() {
  std::free(bytes);
  bytes = nullptr;
  size = used = cursor = 0;
}

}  // namespace rtio
