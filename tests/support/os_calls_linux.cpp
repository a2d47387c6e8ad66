// The process harness's system calls on Linux.
#include "tests/support/os_calls.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace test_support::os_calls {

bool open_terminal(int& master, int& slave, const termios& mode, int rows, int columns) {
  termios settings = mode;
  // The pixel fields stay zero; only the character rows and columns are given.
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // openpty takes no close-on-exec flag, so each end gets it in a separate call once both exist.
  if (::openpty(&master, &slave, nullptr, &settings, &size) != 0) return false;
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  return true;
}

bool open_terminal(int& master, int& slave) {
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  return true;
}

bool open_pipe(int ends[2]) {
  return ::pipe2(ends, O_CLOEXEC) == 0;
}

bool open_message_pipe(int ends[2]) {
  return ::pipe2(ends, O_CLOEXEC | O_DIRECT) == 0;
}

int shrink_pipe(int writer) {
  // The kernel rounds a request below its smallest size (one page) up to it.
  ::fcntl(writer, F_SETPIPE_SZ, 4096);
  // The size is read back because it can differ from the request: with 64 KiB pages, asking for
  // 4096 gives 65536. fill_pipe sizes its filler from this result.
  return ::fcntl(writer, F_GETPIPE_SZ);
}

int pipe_size(int writer) {
  return ::fcntl(writer, F_GETPIPE_SZ);
}

// The upper bound ~0U takes in the highest possible descriptor, so the child's call with 3 leaves
// just 0, 1 and 2 open.
void close_descriptors_from(int lowest) {
  ::close_range(static_cast<unsigned>(lowest), ~0U, 0);
}

const char* full_device() {
  return "/dev/full";
}

}  // namespace test_support::os_calls
