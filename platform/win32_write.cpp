// The Win32 write loop and the sorting of WriteFile's failures.
#include "platform/win32_write.h"

namespace platform {

BOOL system_write_file(HANDLE handle, const void* bytes, DWORD count, DWORD* written) {
  return WriteFile(handle, bytes, count, written, nullptr);
}

transfer_error win32_write_error_kind(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return transfer_error::no_space;
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
      return transfer_error::read_only;
    case ERROR_BROKEN_PIPE:  // the reader of the pipe has gone
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_NO_DATA:  // the pipe is being closed
    case ERROR_INVALID_HANDLE:
      return transfer_error::ignored;
    default:  // any other failure is reported, not lost
      return transfer_error::write_failed;
  }
}

transfer_result win32_write_all(HANDLE handle, const void* bytes, std::size_t count,
                                win32_write_call call) {
  const char* rest = static_cast<const char*>(bytes);
  std::size_t left = count;
  while (left > 0) {
    DWORD n = 0;
    if (!call(handle, rest, static_cast<DWORD>(left), &n)) {
      return {-1, win32_write_error_kind(GetLastError())};
    }
    // Accepted nothing and reported nothing: the device is full.
    if (n == 0) return {-1, transfer_error::no_space};
    rest += n;
    left -= n;
  }
  return {static_cast<long>(count), transfer_error::none};
}

}  // namespace platform
