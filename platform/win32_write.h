// The Win32 write loop, over a WriteFile call that tests can script, and the
// sorting of WriteFile's failures.
#pragma once

#include <windows.h>

#include <cstddef>

#include "platform/platform.h"

namespace platform {

// One WriteFile call without overlapped I/O: WriteFile itself, or a scripted
// stand-in.
using win32_write_call = BOOL (*)(HANDLE handle, const void* bytes, DWORD count, DWORD* written);

// WriteFile itself, without overlapped I/O.
BOOL system_write_file(HANDLE handle, const void* bytes, DWORD count, DWORD* written);

// The kind of a write that WriteFile refused with `error` (GetLastError).
transfer_error win32_write_error_kind(DWORD error);

// Writes all `count` bytes to `handle`: a short write is continued with the
// rest; a call that accepts nothing and reports nothing is no room; a
// refused call is sorted by win32_write_error_kind.
transfer_result win32_write_all(HANDLE handle, const void* bytes, std::size_t count,
                                win32_write_call call);

}  // namespace platform
