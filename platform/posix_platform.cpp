// The POSIX implementation of the OS interface.
//
// A read is one system call; a write goes on until every byte has moved.
// Both are retried when a signal interrupted them, and wait for a descriptor
// that does not block (poll, or select where poll cannot be used). Lines of a
// pipe or socket are cut from a copy of its head (posix_input_copy.h). A
// failure is sorted into the few kinds the run-time tells apart.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/environment_entry.h"
#include "platform/platform.h"
#include "platform/posix_errors.h"
#include "platform/posix_input_copy.h"
#include "platform/posix_read.h"
#include "platform/posix_spawn.h"
#include "platform/posix_system_calls.h"
#include "platform/posix_wait.h"
#include "platform/posix_write.h"

extern char** environ;

namespace platform {

namespace {

bool descriptor_is_open(int descriptor) {
  return ::fcntl(descriptor, F_GETFD) != -1;
}

bool line_input_off(int descriptor) {
  struct termios mode;
  return ::tcgetattr(descriptor, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
}

ssize_t system_read(int descriptor, void* buffer, std::size_t count) {
  return ::read(descriptor, buffer, count);
}

constexpr posix_read_calls system_read_calls{system_read, line_input_off, wait_until_ready};

class posix_interface final : public os_interface {
 public:
  void prepare_process() override {
    // A write to a pipe whose reader has gone must fail with EPIPE (and be
    // ignored by the transport) instead of ending the process.
    ::signal(SIGPIPE, SIG_IGN);
    input_copy_.forget();
  }

  transfer_result read(int descriptor, void* buffer, std::size_t count) override {
    return posix_read(descriptor, buffer, count);
  }

  transfer_result read_line_part(int descriptor, void* buffer, std::size_t count) override {
    return input_copy_.read_lines(descriptor, buffer, count, true);
  }

  transfer_result read_lines(int descriptor, void* buffer, std::size_t count) override {
    return input_copy_.read_lines(descriptor, buffer, count, false);
  }

  void unread_input(int descriptor, std::size_t count) override {
    input_copy_.unread(descriptor, count);
  }

  void take_used_input() override { input_copy_.take_used(); }

  descriptor_kind kind_of(int descriptor) override {
    struct stat st;
    if (system_fstat(descriptor, &st) != 0) return descriptor_kind::not_open;
    if (S_ISCHR(st.st_mode)) return descriptor_kind::character_device;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return descriptor_kind::pipe;
    return descriptor_kind::file;
  }

  terminal_input terminal_input_of(int descriptor) override {
    struct termios mode;
    if (::tcgetattr(descriptor, &mode) != 0) return terminal_input::none;
    return (mode.c_lflag & ICANON) != 0 ? terminal_input::lines : terminal_input::keys;
  }

  transfer_result write(int descriptor, const void* bytes, std::size_t count) override {
    if (count == 0) return {0, transfer_error::none};
    // Nearly every write moves all its bytes in one call: that call alone.
    const ssize_t first = system_write(descriptor, bytes, count);
    if (first >= 0 && static_cast<std::size_t>(first) == count) {
      return {static_cast<long>(first), transfer_error::none};
    }
    return write_rest(descriptor, bytes, count, first);
  }

  const char* last_write_failure() override {
    return write_failure_ != 0 ? std::strerror(write_failure_) : nullptr;
  }

  const char* find_env(const char* name) override {
    if (name == nullptr || name[0] == '\0' || environ == nullptr) return nullptr;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (const char* value = value_if_named(*entry, name)) return value;
    }
    return nullptr;
  }

  bool file_exists(const char* path) override {
    struct stat st;
    return path != nullptr && ::stat(path, &st) == 0;
  }

  bool program_file_exists(const char* path) override {
    struct stat st;
    return path != nullptr && ::stat(path, &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path, X_OK) == 0;
  }

  spawn_result spawn_with_arguments(const char* program, const char* const argv[]) override {
    input_copy_.take_used();
    return posix_spawn_and_wait(program, argv);
  }

  // Bit 15 clear: the rules of the NT family of the windowing platform apply.
  std::uint16_t os_version_info() override { return 0; }

  command_family family() override { return command_family::posix; }

  [[noreturn]] void exit_process(int status) override {
    input_copy_.take_used();
    ::_exit(status);
  }

 private:
  // A write whose first call moved less than everything, or failed.
  [[gnu::noinline]] transfer_result write_rest(int descriptor, const void* bytes, std::size_t count,
                                               ssize_t first) {
    const transfer_result moved =
        posix_write_continue(descriptor, bytes, count, first, system_write);
    if (moved.error != transfer_error::none) {
      // A write that took nothing and said nothing found no room.
      write_failure_ = errno != 0 ? errno : ENOSPC;
    }
    return moved;
  }

  posix_input_copy input_copy_;
  int write_failure_ = 0;  // the error number of the last failed write
};

}  // namespace

transfer_result posix_read_retrying(int descriptor, void* buffer, std::size_t count,
                                    const posix_read_calls& calls) {
  bool waited_for_a_key = false;
  for (;;) {
    const ssize_t n = calls.read(descriptor, buffer, count);
    if (n > 0) return {static_cast<long>(n), transfer_error::none};
    if (n == 0) {
      if (!waited_for_a_key && calls.line_input_off(descriptor) &&
          calls.wait(descriptor, false) == wait_result::ready) {
        waited_for_a_key = true;
        continue;
      }
      return {0, transfer_error::end_of_input};
    }
    if (errno == EPIPE) return {0, transfer_error::end_of_input};
    if (errno == EINTR) continue;
    if (would_block(errno) && calls.wait(descriptor, false) != wait_result::failed) continue;
    return {-1, transfer_error::read_failed};
  }
}

transfer_result posix_read(int descriptor, void* buffer, std::size_t count) {
  return posix_read_retrying(descriptor, buffer, count, system_read_calls);
}

transfer_result posix_write_all(int descriptor, const void* bytes, std::size_t count,
                                posix_write_call call) {
  if (count == 0) return {0, transfer_error::none};
  return posix_write_continue(descriptor, bytes, count, call(descriptor, bytes, count), call);
}

transfer_result posix_write_continue(int descriptor, const void* bytes, std::size_t count,
                                     ssize_t n, posix_write_call call) {
  const char* rest = static_cast<const char*>(bytes);
  std::size_t done = 0;
  for (;;) {
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      if (done >= count) return {static_cast<long>(count), transfer_error::none};
    } else if (n == 0) {
      errno = 0;  // no error to name: the failure is told as no room
      return {-1, transfer_error::no_space};
    } else if (!retry_after_failure(descriptor, true)) {
      return {-1, write_error_kind(errno, descriptor_is_open(descriptor))};
    }
    n = call(descriptor, rest + done, count - done);
  }
}

transfer_error write_error_kind(int error_number, bool descriptor_open) {
  switch (error_number) {
    case ENOSPC:  // the device is full
    case EDQUOT:  // the user's quota is used up
    case EFBIG:   // the file-size limit is reached (SIGXFSZ ignored)
      return transfer_error::no_space;
    case EACCES:
    case EPERM:
      return transfer_error::read_only;
    case EBADF:
      // Open but not for writing is a refusal; not open at all is ignored.
      return descriptor_open ? transfer_error::read_only : transfer_error::ignored;
    case EPIPE:  // the reader has gone
      return transfer_error::ignored;
    default:
      return transfer_error::write_failed;
  }
}

os_interface& posix_os() {
  constinit static posix_interface instance;
  return instance;
}

}  // namespace platform
