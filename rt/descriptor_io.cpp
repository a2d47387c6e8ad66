// Raw transfers on a descriptor through the platform.
#include "rt/descriptor_io.h"

namespace rt {

platform::transfer_result read_handle_bytes(int handle, void* buffer, long count) {
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().read(handle, buffer, static_cast<std::size_t>(count));
}

platform::transfer_result write_handle_bytes(int handle, const void* bytes, long count) {
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().write(handle, bytes, static_cast<std::size_t>(count));
}

platform::transfer_result read_handle_line_part(int handle, void* buffer, long count) {
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().read_line_part(handle, buffer, static_cast<std::size_t>(count));
}

platform::terminal_input terminal_input_of(int handle) {
  return platform::os().terminal_input_of(handle);
}

}  // namespace rt
