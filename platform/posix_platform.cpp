// The POSIX implementation of the OS interface.
//
// Each transfer is one system call (retried only when a signal interrupted it
// before any byte moved); its failure is sorted into the few kinds the
// run-time tells apart.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/environment_entry.h"
#include "platform/platform.h"
#include "platform/posix_spawn.h"

extern char** environ;

namespace platform {

namespace {

bool descriptor_is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

class posix_interface final : public os_interface {
 public:
  void prepare_process() override {
    // A write to a pipe whose reader has gone must fail with EPIPE (and be
    // ignored by the transport) instead of ending the process.
    ::signal(SIGPIPE, SIG_IGN);
  }

  transfer_result read(int fd, void* buffer, std::size_t count) override {
    ssize_t n;
    do {
      n = ::read(fd, buffer, count);
    } while (n < 0 && errno == EINTR);
    if (n > 0) return {static_cast<long>(n), transfer_error::none};
    if (n == 0 || errno == EPIPE) return {0, transfer_error::end_of_input};
    return {-1, transfer_error::read_failed};
  }

  transfer_result write(int fd, const void* bytes, std::size_t count) override {
    if (count == 0) return {0, transfer_error::none};
    ssize_t n;
    do {
      n = ::write(fd, bytes, count);
    } while (n < 0 && errno == EINTR);
    if (n > 0) return {static_cast<long>(n), transfer_error::none};  // maybe short
    if (n == 0) return {0, transfer_error::no_space};
    switch (errno) {
      case ENOSPC:
        return {-1, transfer_error::no_space};
      case EACCES:
      case EPERM:
        return {-1, transfer_error::read_only};
      case EBADF:
        // Open but not for writing is a refusal; not open at all is ignored.
        return {-1, descriptor_is_open(fd) ? transfer_error::read_only : transfer_error::ignored};
      default:
        return {-1, transfer_error::ignored};
    }
  }

  descriptor_kind kind_of(int fd) override {
    struct stat st;
    if (::fstat(fd, &st) != 0) return descriptor_kind::not_open;
    if (S_ISCHR(st.st_mode)) return descriptor_kind::character_device;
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

os_interface& posix_os() {
  static posix_interface instance;
  return instance;
}

}  // namespace platform
