// Raw transfers on a descriptor through the platform.
#include "rt/descriptor_io.h"

namespace rt {

platform::transfer_result read_handle_bytes(int descriptor, void* buffer, long count) {
  // Without this return a negative count would become a huge std::size_t in the cast, and a zero
  // count would look like end of input, which the Win32 read reports when no bytes arrive.
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().read(descriptor, buffer, static_cast<std::size_t>(count));
}

platform::transfer_result write_handle_bytes(int descriptor, const void* bytes, long count) {
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().write(descriptor, bytes, static_cast<std::size_t>(count));
}

platform::transfer_result read_descriptor_lines(int descriptor, void* buffer, long count) {
  if (count <= 0) return {0, platform::transfer_error::none};
  return platform::os().read_lines(descriptor, buffer, static_cast<std::size_t>(count));
}

void unread_descriptor_input(int descriptor, long count) {
  if (count > 0) platform::os().unread_input(descriptor, static_cast<std::size_t>(count));
}

platform::terminal_input terminal_input_of(int descriptor) {
  return platform::os().terminal_input_of(descriptor);
}

}  // namespace rt
