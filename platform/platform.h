// The one interface between the run-time and the operating system.
//
// Every system call the run-time makes goes through an `os_interface`. The
// process uses the implementation of its own system, chosen when the program
// is built (posix_platform.cpp, win32_platform.cpp); tests install a fake with
// `use_os` so that the run-time can be driven without real descriptors or
// processes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// What a standard descriptor was connected to when the process started.
enum class descriptor_kind : std::uint8_t {
  character_device,  // a terminal (in any mode), /dev/null or another character device
  file,              // a regular file (or a directory, or anything else seekable)
  pipe,              // a pipe, FIFO or socket
  not_open,          // the descriptor is closed; the run-time treats it like a device
};

// How a descriptor hands over what is typed at it, as it is set at the moment
// of asking (a caller may switch a terminal's line input on or off at any
// time).
enum class terminal_input : std::uint8_t {
  none,   // not a terminal (a file, a pipe, or a character device such as /dev/zero)
  lines,  // a terminal with line input on: one read delivers at most one typed line
  keys,   // a terminal with line input off (raw or cbreak): reads deliver keys as typed
};

// How one transfer ended.
enum class transfer_error : std::uint8_t {
  none,       // `count` bytes moved (a read of 0 bytes reports end_of_input instead)
  no_space,   // write: no byte accepted and no error, or no room (device full, quota, size limit)
  read_only,  // write: refused (permission, or descriptor open but not for writing)
  ignored,    // write: the reader has gone, or the descriptor is not open
  write_failed,  // write: any other failure (an I/O error, ...)
  end_of_input,  // read: 0 bytes, or a broken pipe
  read_failed,   // read: any other failure (a directory, not open, I/O error)
};

struct transfer_result {
  long count;  // bytes moved; -1 for every error other than end_of_input (0)
  transfer_error error;
};

// Why a program could not be started.
enum class spawn_error : std::uint8_t { none, not_found, access_denied, other };

struct spawn_result {
  int exit_code;  // the child's exit status when error is none (-1 if it was lost), else -1
  spawn_error error;
};

// Which command-interpreter rules apply (see rt/command_run.h), and so which
// form of arguments spawning takes.
enum class command_family : std::uint8_t { windows, posix };

class os_interface {
 public:
  // One-time process preparation before anything else runs (on POSIX:
  // SIGPIPE is ignored, so a pipe whose reader has gone fails the write).
  // The implementation's own state is set as a new process has it, so that
  // a run in the same process keeps nothing of an earlier one (on POSIX:
  // the copy that read_lines cuts the lines of a pipe or socket from).
  virtual void prepare_process() = 0;

  // Bytes pass unchanged. A read returns what one read of the descriptor
  // delivers, waiting for input when the descriptor does not block, and at a
  // terminal with line input off when no key has come yet. A write moves all
  // `count` bytes or fails: short writes are continued, and a descriptor that
  // does not block is waited for.
  virtual transfer_result read(int descriptor, void* buffer, std::size_t count) = 0;

  // Like `read`, but never returns a byte past the first LF: what follows
  // the line stays in the pipe, FIFO or socket for whoever reads it next
  // (once take_used_input has taken what was returned). It returns the bytes
  // up to and including that LF, or fewer when the line goes on. By default
  // one byte is read.
  virtual transfer_result read_line_part(int descriptor, void* buffer, std::size_t count) {
    return read(descriptor, buffer, count < 1 ? count : 1);
  }

  // Like read_line_part, but it may return several lines: the bytes through
  // the last LF within `count` of what the system holds or can see without
  // taking it, or a part of the first line when it does not end within them.
  // Where a system cannot see ahead (the default) it returns one line part,
  // as read_line_part does.
  virtual transfer_result read_lines(int descriptor, void* buffer, std::size_t count) {
    return read_line_part(descriptor, buffer, count);
  }

  // The last `count` bytes read_lines returned were not used: the next
  // read_lines returns them again, and so does a later reader of the
  // descriptor, where they are still in it. By default read_lines never
  // returns more than one line, and nothing is given back.
  virtual void unread_input(int /*descriptor*/, std::size_t /*count*/) {}

  // What read_lines and read_line_part handed over and left in the
  // descriptor is taken from it now, so that a later reader (a command, the
  // caller's next program) starts right after it. The system does it
  // itself before it starts a program and when the process ends.
  virtual void take_used_input() {}

  // How the descriptor hands over typed input now; asked before each read
  // of a terminal. By default it is no terminal.
  virtual terminal_input terminal_input_of(int /*descriptor*/) { return terminal_input::none; }
  virtual transfer_result write(int descriptor, const void* bytes, std::size_t count) = 0;

  // The reason the last failed write gave, in the system's own words ("No
  // space left on device"); nullptr when the system says none.
  virtual const char* last_write_failure() { return nullptr; }

  // The kind of a descriptor, asked once at start-up by the run-time.
  virtual descriptor_kind kind_of(int descriptor) = 0;

  // The value of an environment variable, its name compared without regard
  // to case; nullptr when it is not set. The text stays valid while the
  // environment is unchanged.
  virtual const char* find_env(const char* name) = 0;

  // The file-attribute query: does a file of this name exist?
  virtual bool file_exists(const char* path) = 0;

  // Is this a file that may be started as a program (on POSIX: a regular
  // file that may be executed)? By default, whether it exists.
  virtual bool program_file_exists(const char* path) { return file_exists(path); }

  // Starts `program` (a resolved file name) and waits for it, standard
  // descriptors and the environment inherited. Each system takes the form of
  // arguments it passes to a child, built by the rules of its command family
  // (family()): POSIX an argument vector (null-terminated), Windows one
  // command line. A system given the other form starts nothing and reports
  // spawn_error::other. What read_lines handed over is taken first
  // (take_used_input).
  virtual spawn_result spawn_with_arguments(const char* /*program*/, const char* const /*argv*/[]) {
    return {-1, spawn_error::other};
  }
  virtual spawn_result spawn_with_command_line(const char* /*program*/,
                                               const char* /*command_line*/) {
    return {-1, spawn_error::other};
  }

  // The platform word: bit 15 set on the old consumer family of the
  // windowing platform, clear on every other system.
  virtual std::uint16_t os_version_info() = 0;

  // The command-interpreter rules of this platform.
  virtual command_family family() = 0;

  // Ends the process with the status; runs nothing registered in-process.
  // What read_lines handed over is taken first (take_used_input).
  [[noreturn]] virtual void exit_process(int status) = 0;

 protected:
  // Implementations are static objects and never deleted through this
  // interface. With no virtual destructor the POSIX one is set up at compile
  // time: no guard on its first use and no destructor registered for exit.
  ~os_interface() = default;
};

#if defined(_WIN32)
// The Win32 implementation.
os_interface& win32_os();
#else
// The POSIX implementation.
os_interface& posix_os();
#endif

// The implementation of the system the program is built for.
inline os_interface& native_os() {
#if defined(_WIN32)
  return win32_os();
#else
  return posix_os();
#endif
}

namespace detail {
// The current platform, process-global: the native implementation until
// use_os installs another. Start-up (rt::process_entry) installs the one it
// is given; tests install their fake for the run.
extern os_interface* current_platform;
}  // namespace detail

// The implementation in use. Defaults to the native one. Defined here so
// that every transfer reaches it without a call.
inline os_interface& os() {
  if (detail::current_platform == nullptr) detail::current_platform = &native_os();
  return *detail::current_platform;
}

// Installs another implementation (tests); returns the previous one.
os_interface& use_os(os_interface& replacement);

}  // namespace platform
