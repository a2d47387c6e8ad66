// The Win32 implementation of the OS interface.
//
// Descriptors 0, 1 and 2 are the process's standard handles. Each transfer is
// one ReadFile or WriteFile on the handle, bytes unchanged (no text mode),
// and its failure is sorted into the few kinds the run-time tells apart. A
// line is read from a pipe without taking a byte past its LF (PeekNamedPipe
// shows what has arrived); a console is a terminal, its line input asked
// afresh each time.
#include <windows.h>

#include <cstring>

#include "platform/environment_entry.h"
#include "platform/platform.h"
#include "platform/win32_handle_kind.h"
#include "platform/win32_spawn.h"
#include "platform/win32_write.h"

namespace platform {

namespace {

HANDLE standard_handle(int descriptor) {
  switch (descriptor) {
    case 0:
      return GetStdHandle(STD_INPUT_HANDLE);
    case 1:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case 2:
      return GetStdHandle(STD_ERROR_HANDLE);
    default:
      return INVALID_HANDLE_VALUE;
  }
}

bool is_missing(HANDLE h) {
  return h == nullptr || h == INVALID_HANDLE_VALUE;
}

class win32_interface final : public os_interface {
 public:
  // Nothing to prepare: no console control handler is installed, so Ctrl-C
  // and Ctrl-Break take the system's default action.
  void prepare_process() override {}

  transfer_result read(int descriptor, void* buffer, std::size_t count) override {
    DWORD n = 0;
    if (ReadFile(standard_handle(descriptor), buffer, static_cast<DWORD>(count), &n, nullptr)) {
      if (n == 0) return {0, transfer_error::end_of_input};
      return {static_cast<long>(n), transfer_error::none};
    }
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
      return {0, transfer_error::end_of_input};
    }
    return {-1, transfer_error::read_failed};
  }

  // What has arrived in a pipe is looked at first, and only the bytes up to
  // and including its first LF are taken. While nothing has arrived, one
  // byte is waited for and taken (a byte is never past the line's end).
  transfer_result read_line_part(int descriptor, void* buffer, std::size_t count) override {
    if (count == 0) return read(descriptor, buffer, count);
    const HANDLE h = standard_handle(descriptor);
    DWORD seen = 0;
    if (GetFileType(h) == FILE_TYPE_PIPE &&
        PeekNamedPipe(h, buffer, static_cast<DWORD>(count), &seen, nullptr, nullptr) && seen > 0) {
      const void* lf = std::memchr(buffer, '\n', seen);
      const std::size_t n = lf == nullptr
                                ? seen
                                : static_cast<std::size_t>(static_cast<const char*>(lf) -
                                                           static_cast<const char*>(buffer)) +
                                      1;
      return read(descriptor, buffer, n);
    }
    return read(descriptor, buffer, 1);
  }

  // A console is a terminal: line input on or off as its mode says now.
  terminal_input terminal_input_of(int descriptor) override {
    DWORD mode = 0;
    if (!GetConsoleMode(standard_handle(descriptor), &mode)) return terminal_input::none;
    return win32_console_input(mode);
  }

  // Goes on after a short write until every byte has moved.
  transfer_result write(int descriptor, const void* bytes, std::size_t count) override {
    SetLastError(NO_ERROR);
    const transfer_result moved =
        win32_write_all(standard_handle(descriptor), bytes, count, system_write_file);
    if (moved.error != transfer_error::none) {
      // A write that took nothing and said nothing found no room.
      const DWORD error = GetLastError();
      write_failure_ = error != NO_ERROR ? error : ERROR_DISK_FULL;
    }
    return moved;
  }

  // The errors a write of standard output meets in the words of the C
  // library's texts, as the POSIX program says them, so that both programs
  // give the same bytes; any other error in the system's own text, without
  // its line end and final stop.
  const char* last_write_failure() override {
    switch (write_failure_) {
      case NO_ERROR:
        return nullptr;
      case ERROR_BROKEN_PIPE:
      case ERROR_NO_DATA:
      case ERROR_PIPE_NOT_CONNECTED:
        return "Broken pipe";
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
      case ERROR_INVALID_HANDLE:
        return "Bad file descriptor";
      case ERROR_ACCESS_DENIED:
        return "Permission denied";
      default:
        break;
    }
    const DWORD n =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       write_failure_, 0, failure_text_, sizeof failure_text_, nullptr);
    if (n == 0) return nullptr;
    DWORD end = n;
    while (end > 0 && (failure_text_[end - 1] == '\r' || failure_text_[end - 1] == '\n' ||
                       failure_text_[end - 1] == ' ' || failure_text_[end - 1] == '.')) {
      --end;
    }
    failure_text_[end] = '\0';
    return failure_text_;
  }

  descriptor_kind kind_of(int descriptor) override {
    const HANDLE h = standard_handle(descriptor);
    if (is_missing(h)) return descriptor_kind::not_open;
    SetLastError(NO_ERROR);
    const DWORD file_type = GetFileType(h);
    return win32_kind_of_file_type(file_type, GetLastError());
  }

  // The environment block is taken afresh for each look-up; the copy stays
  // until the next one.
  const char* find_env(const char* name) override {
    if (name == nullptr || name[0] == '\0') return nullptr;
    if (environment_ != nullptr) FreeEnvironmentStringsA(environment_);
    environment_ = GetEnvironmentStringsA();
    if (environment_ == nullptr) return nullptr;
    for (const char* entry = environment_; *entry != '\0'; entry += std::strlen(entry) + 1) {
      if (const char* value = value_if_named(entry, name)) return value;
    }
    return nullptr;
  }

  bool file_exists(const char* path) override {
    return path != nullptr && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
  }

  spawn_result spawn_with_command_line(const char* program, const char* command_line) override {
    return win32_spawn_and_wait(program, command_line);
  }

  // The high 16 bits of the version value; bit 15 marks the 9x family.
  std::uint16_t os_version_info() override {
    return static_cast<std::uint16_t>(GetVersion() >> 16);
  }

  command_family family() override { return command_family::windows; }

  [[noreturn]] void exit_process(int status) override { ExitProcess(static_cast<UINT>(status)); }

 private:
  char* environment_ = nullptr;
  DWORD write_failure_ = NO_ERROR;  // the error of the last failed write
  char failure_text_[256] = {};
};

}  // namespace

os_interface& win32_os() {
  static win32_interface instance;
  return instance;
}

}  // namespace platform
