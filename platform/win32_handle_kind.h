// How the Win32 platform reads a standard handle's file type and a
// console's input mode, apart from the calls that ask for them, so that
// tests can give the answers no handle under test gives.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace platform {

// The kind of a present handle from GetFileType's answer and, for an
// unknown type, the error it left: an unknown type with no error is some
// other kind of object and is read and written as a file; with an error the
// handle is not usable.
inline descriptor_kind win32_kind_of_file_type(DWORD file_type, DWORD error) {
  switch (file_type) {
    case FILE_TYPE_CHAR:
      return descriptor_kind::character_device;
    case FILE_TYPE_PIPE:
      return descriptor_kind::pipe;
    case FILE_TYPE_DISK:
      return descriptor_kind::file;
    default:
      return error == NO_ERROR ? descriptor_kind::file : descriptor_kind::not_open;
  }
}

// A console's input mode as the run-time reads it: line input on or off,
// whatever echo and the other bits say.
inline terminal_input win32_console_input(DWORD mode) {
  return (mode & ENABLE_LINE_INPUT) != 0 ? terminal_input::lines : terminal_input::keys;
}

}  // namespace platform
