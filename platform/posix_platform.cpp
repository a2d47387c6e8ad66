// The POSIX implementation of the OS interface.
//
// A read is one system call; a write goes on until every byte has moved.
// Both are retried when a signal interrupted them, and wait for a descriptor
// that does not block (poll, or select where poll cannot be used). A line is
// read from a pipe or socket without taking a byte past its LF. A failure is
// sorted into the few kinds the run-time tells apart.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/environment_entry.h"
#include "platform/platform.h"
#include "platform/posix_errors.h"
#include "platform/posix_spawn.h"
#include "platform/posix_write.h"

extern char** environ;

namespace platform {

namespace {

bool descriptor_is_open(int descriptor) {
  return ::fcntl(descriptor, F_GETFD) != -1;
}

bool would_block(int error_number) {
  return error_number == EAGAIN || error_number == EWOULDBLOCK;
}

enum class wait_result { ready, hung_up, failed };

// Waits with select, for when poll refuses the call: poll counts its
// descriptors against the open-file limit, which may be 0.
wait_result select_until_ready(int descriptor, short events) {
  if (descriptor < 0 || descriptor >= FD_SETSIZE) return wait_result::failed;
  for (;;) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(descriptor, &set);
    const int n = (events & POLLOUT) != 0
                      ? ::select(descriptor + 1, nullptr, &set, nullptr, nullptr)
                      : ::select(descriptor + 1, &set, nullptr, nullptr, nullptr);
    if (n > 0) return wait_result::ready;
    if (n < 0 && errno != EINTR) return wait_result::failed;
  }
}

// Waits until a descriptor is ready for `events`, without using the CPU.
// hung_up: the other end has gone and nothing is left to read.
wait_result wait_until_ready(int descriptor, short events) {
  pollfd entry{descriptor, events, 0};
  for (;;) {
    if (::poll(&entry, 1, -1) >= 0) {
      if ((entry.revents & events) != 0) return wait_result::ready;
      if ((entry.revents & (POLLHUP | POLLERR)) != 0) return wait_result::hung_up;
      return wait_result::failed;  // POLLNVAL
    }
    if (errno == EINVAL) return select_until_ready(descriptor, events);
    if (errno != EINTR) return wait_result::failed;
  }
}

// The write system call as the write loop takes it.
ssize_t system_write(int descriptor, const void* bytes, std::size_t count) {
  return ::write(descriptor, bytes, count);
}

bool line_input_off(int descriptor) {
  struct termios mode;
  return ::tcgetattr(descriptor, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
}

// The byte count up to and including the first LF among n bytes, or n.
std::size_t through_first_lf(const void* bytes, std::size_t n) {
  const char* first = static_cast<const char*>(bytes);
  const void* lf = std::memchr(first, '\n', n);
  return lf == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(lf) - first) + 1;
}

class posix_interface final : public os_interface {
 public:
  void prepare_process() override {
    // A write to a pipe whose reader has gone must fail with EPIPE (and be
    // ignored by the transport) instead of ending the process.
    ::signal(SIGPIPE, SIG_IGN);
#if defined(__linux__)
    forget_read_ahead();
#endif
  }

  transfer_result read(int descriptor, void* buffer, std::size_t count) override {
    bool waited_for_a_key = false;
    for (;;) {
      const ssize_t n = ::read(descriptor, buffer, count);
      if (n > 0) return {static_cast<long>(n), transfer_error::none};
      if (n == 0) {
        // A terminal with line input off and VMIN 0 returns no byte while
        // no key has come: wait for one. Nothing after the wait said a key
        // was there means the terminal has hung up.
        if (!waited_for_a_key && line_input_off(descriptor) &&
            wait_until_ready(descriptor, POLLIN) == wait_result::ready) {
          waited_for_a_key = true;
          continue;
        }
        return {0, transfer_error::end_of_input};
      }
      if (errno == EPIPE) return {0, transfer_error::end_of_input};
      if (errno == EINTR) continue;
      if (would_block(errno) && wait_until_ready(descriptor, POLLIN) != wait_result::failed)
        continue;
      return {-1, transfer_error::read_failed};
    }
  }

  transfer_result read_line_part(int descriptor, void* buffer, std::size_t count) override {
    if (count == 0) return read(descriptor, buffer, count);
    struct stat st;
    if (::fstat(descriptor, &st) == 0) {
      if (S_ISSOCK(st.st_mode)) return read_socket_line_part(descriptor, buffer, count);
#if defined(__linux__)
      if (S_ISFIFO(st.st_mode)) {
        const transfer_result got = read_pipe_line_part(descriptor, st, buffer, count);
        if (got.error != transfer_error::read_failed || got.count != -2) return got;
      }
#endif
    }
    // Nothing can be looked at without taking it: one byte at a time.
    return read(descriptor, buffer, 1);
  }

  descriptor_kind kind_of(int descriptor) override {
    struct stat st;
    if (::fstat(descriptor, &st) != 0) return descriptor_kind::not_open;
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
    return posix_write_all(descriptor, bytes, count, system_write);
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
    return posix_spawn_and_wait(program, argv);
  }

  // Bit 15 clear: the rules of the NT family of the windowing platform apply.
  std::uint16_t os_version_info() override {
    return 0;
  }

  command_family family() override {
    return command_family::posix;
  }

  [[noreturn]] void exit_process(int status) override {
    ::_exit(status);
  }

 private:
  // A socket is looked at with MSG_PEEK, then as much as belongs to the line
  // is taken.
  transfer_result read_socket_line_part(int descriptor, void* buffer, std::size_t count) {
    for (;;) {
      const ssize_t n = ::recv(descriptor, buffer, count, MSG_PEEK);
      if (n > 0)
        return read(descriptor, buffer, through_first_lf(buffer, static_cast<std::size_t>(n)));
      if (n == 0) return {0, transfer_error::end_of_input};
      if (errno == EINTR) continue;
      if (would_block(errno) && wait_until_ready(descriptor, POLLIN) != wait_result::failed)
        continue;
      return read(descriptor, buffer, 1);  // not a stream socket that can be peeked
    }
  }

#if defined(__linux__)
  // What the line reading of pipes keeps between calls: the platform's own
  // process-global state. A pipe's next bytes are copied by tee(2) into a
  // pipe of the process's own and read from there into `read_ahead_bytes`,
  // without being taken; read_ahead_bytes[start, end) is that copy, not yet
  // taken.
  struct pipe_read_ahead {
    bool in_use = false;  // a copy is kept, of the pipe below
    int descriptor = 0;
    dev_t device = 0;
    ino_t inode = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    int copy_pipe[2] = {-1, -1};  // the process's own pipe, made at the first copy
    bool copy_refused = false;    // it could not be made: lines are read a byte at a time
  };
  pipe_read_ahead read_ahead_;
  // Only [start, end) is read, after it is copied. Placed behind all other
  // zero-initialised data (the x86-64 section for large data), so that the
  // state every run touches lies in one page; a run that never reads a pipe
  // line by line never touches these pages.
  static inline char read_ahead_bytes[4096] __attribute__((section(".lbss")));

  // The read-ahead as a new process has it (start-up): no copy kept, the copy
  // pipe closed, tee to be tried again.
  void forget_read_ahead() {
    pipe_read_ahead& ahead = read_ahead_;
    for (int& end : ahead.copy_pipe) {
      if (end >= 0) ::close(end);
      end = -1;
    }
    ahead.copy_refused = false;
    ahead.in_use = false;
    ahead.start = ahead.end = 0;
  }

  // From the copy the line end is found, and as much as belongs to the line
  // is taken. The copy is kept: while it holds the next line end, the next
  // line is taken without a new copy. The bytes taken are compared with it,
  // and it is dropped when they differ (another reader took some). count -2
  // with read_failed: tee cannot be used here (no pipe of its own can be
  // made, or tee refuses the descriptor), and the caller reads a byte
  // instead.
  transfer_result read_pipe_line_part(int descriptor, const struct stat& st, void* buffer,
                                      std::size_t count) {
    pipe_read_ahead& ahead = read_ahead_;
    if (!ahead.in_use || ahead.descriptor != descriptor || ahead.device != st.st_dev ||
        ahead.inode != st.st_ino) {
      ahead.in_use = true;
      ahead.descriptor = descriptor;
      ahead.device = st.st_dev;
      ahead.inode = st.st_ino;
      ahead.start = ahead.end = 0;
    }
    const std::size_t asked = count < sizeof read_ahead_bytes ? count : sizeof read_ahead_bytes;
    if (std::memchr(read_ahead_bytes + ahead.start, '\n',
                    std::min(ahead.end - ahead.start, asked)) == nullptr) {
      const transfer_result copied = copy_pipe_bytes(descriptor);
      if (copied.count <= 0) return copied;
    }
    const char* next = read_ahead_bytes + ahead.start;
    const std::size_t n = through_first_lf(next, std::min(ahead.end - ahead.start, asked));
    const transfer_result got = read(descriptor, buffer, n);
    const std::size_t taken = got.count > 0 ? static_cast<std::size_t>(got.count) : 0;
    if (taken > 0 && std::memcmp(buffer, next, taken) == 0) {
      ahead.start += taken;
    } else {
      ahead.start = ahead.end = 0;
    }
    return got;
  }

  // Copies the pipe's first bytes into the read-ahead, afresh; the count
  // copied, 0 at the end of input.
  transfer_result copy_pipe_bytes(int descriptor) {
    const transfer_result cannot{-2, transfer_error::read_failed};
    pipe_read_ahead& ahead = read_ahead_;
    ahead.start = ahead.end = 0;
    if (ahead.copy_pipe[0] < 0) {
      if (ahead.copy_refused || ::pipe2(ahead.copy_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        ahead.copy_refused = true;
        return cannot;
      }
    }
    for (;;) {
      const ssize_t n = ::tee(descriptor, ahead.copy_pipe[1], sizeof read_ahead_bytes, 0);
      if (n > 0) {
        const ssize_t copied =
            ::read(ahead.copy_pipe[0], read_ahead_bytes, static_cast<std::size_t>(n));
        if (copied != n) return cannot;
        ahead.end = static_cast<std::size_t>(n);
        return {static_cast<long>(n), transfer_error::none};
      }
      if (n == 0) return {0, transfer_error::end_of_input};
      if (errno == EINTR) continue;
      if (would_block(errno) && wait_until_ready(descriptor, POLLIN) != wait_result::failed)
        continue;
      return cannot;
    }
  }
#endif
};

}  // namespace

transfer_result posix_write_all(int descriptor, const void* bytes, std::size_t count,
                                posix_write_call call) {
  const char* rest = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = call(descriptor, rest + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return {done == 0 ? 0L : -1L, transfer_error::no_space};
    if (errno == EINTR) continue;
    if (would_block(errno) && wait_until_ready(descriptor, POLLOUT) != wait_result::failed)
      continue;
    return {-1, write_error_kind(errno, descriptor_is_open(descriptor))};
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
  constinit static posix_interface instance;
  return instance;
}

}  // namespace platform
