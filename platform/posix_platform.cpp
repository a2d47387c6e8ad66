// The POSIX implementation of the OS interface.
//
// A read is one system call; a write goes on until every byte has moved.
// Both are retried when a signal interrupted them, and wait (poll) for a
// descriptor that does not block. A failure is sorted into the few kinds the
// run-time tells apart.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/environment_entry.h"
#include "platform/platform.h"
#include "platform/posix_errors.h"
#include "platform/posix_spawn.h"
#include "platform/posix_write.h"

extern char** environ;

namespace platform {

namespace {

bool descriptor_is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

bool would_block(int error_number) {
  return error_number == EAGAIN || error_number == EWOULDBLOCK;
}

// Waits until a descriptor that does not block is ready for `events`; false
// when the wait itself fails.
bool wait_until_ready(int fd, short events) {
  pollfd entry{fd, events, 0};
  for (;;) {
    if (::poll(&entry, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

// The write system call as the write loop takes it.
ssize_t system_write(int fd, const void* bytes, std::size_t count) {
  return ::write(fd, bytes, count);
}

class posix_interface final : public os_interface {
 public:
  void prepare_process() override {
    // A write to a pipe whose reader has gone must fail with EPIPE (and be
    // ignored by the transport) instead of ending the process.
    ::signal(SIGPIPE, SIG_IGN);
  }

  transfer_result read(int fd, void* buffer, std::size_t count) override {
    for (;;) {
      const ssize_t n = ::read(fd, buffer, count);
      if (n > 0) return {static_cast<long>(n), transfer_error::none};
      if (n == 0 || errno == EPIPE) return {0, transfer_error::end_of_input};
      if (errno == EINTR) continue;
      if (would_block(errno) && wait_until_ready(fd, POLLIN)) continue;
      return {-1, transfer_error::read_failed};
    }
  }

  transfer_result write(int fd, const void* bytes, std::size_t count) override {
    return posix_write_all(fd, bytes, count, system_write);
  }

  descriptor_kind kind_of(int fd) override {
    struct stat st;
    if (::fstat(fd, &st) != 0) return descriptor_kind::not_open;
    if (S_ISCHR(st.st_mode)) {
      struct termios mode;
      const bool line_input_off = ::tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
      return line_input_off ? descriptor_kind::raw_terminal : descriptor_kind::character_device;
    }
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return descriptor_kind::pipe;
    return descriptor_kind::file;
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

  spawn_result spawn_and_wait(const char* program, const char* const argv[],
                              const char* /*command_line*/) override {
    return posix_spawn_and_wait(program, argv);
  }

  // Bit 15 clear: the rules of the NT family of the windowing platform apply.
  std::uint16_t version_word() override { return 0; }

  command_family family() override { return command_family::posix; }

  [[noreturn]] void exit_process(int status) override { ::_exit(status); }
};

}  // namespace

transfer_result posix_write_all(int fd, const void* bytes, std::size_t count,
                                posix_write_call call) {
  const char* rest = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = call(fd, rest + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return {done == 0 ? 0L : -1L, transfer_error::no_space};
    if (errno == EINTR) continue;
    if (would_block(errno) && wait_until_ready(fd, POLLOUT)) continue;
    return {-1, write_error_kind(errno, descriptor_is_open(fd))};
  }
  return {static_cast<long>(count), transfer_error::none};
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
  static posix_interface instance;
  return instance;
}

}  // namespace platform
