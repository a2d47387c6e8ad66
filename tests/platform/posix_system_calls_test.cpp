// The write and fstat the platform makes itself (directly on x86-64 Linux)
// against the C library's on the same kinds of descriptor: the same result,
// the same errno on failure, the same status on success.
#include "platform/posix_system_calls.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "tests/support/os_calls.h"

namespace {

// A descriptor of one kind, opened for the case and closed after it; the
// pipe's other end is kept open so that writes have a reader.
struct descriptor_case {
  const char* name;
  int (*open)(int& other);
  std::size_t count;  // bytes written
};

std::ostream& operator<<(std::ostream& out, const descriptor_case& c) {
  return out << c.name;
}

int pipe_writer(int& other) {
  int ends[2];
  if (!test_support::os_calls::open_pipe(ends)) return -1;
  other = ends[0];
  return ends[1];
}

int full_device(int& /*other*/) {
  return ::open(test_support::os_calls::full_device(), O_WRONLY | O_CLOEXEC);
}

int read_only_null(int& /*other*/) {
  return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

int regular_file(int& /*other*/) {
  char path[] = "/tmp/alan_system_calls_XXXXXX";
  const int d = ::mkstemp(path);
  if (d >= 0) ::unlink(path);
  return d;
}

// A descriptor number that was open and is closed now.
int closed(int& /*other*/) {
  const int d = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ::close(d);
  return d;
}

class SystemCalls : public testing::TestWithParam<descriptor_case> {
 protected:
  // The result and errno of `call` on a fresh descriptor of the case.
  template <typename Call>
  std::pair<long, int> on_fresh(Call call) {
    int other = -1;
    const int d = GetParam().open(other);
    errno = 0;
    const long result = call(d);
    const int error = result < 0 ? errno : 0;
    if (d >= 0 && GetParam().open != closed) ::close(d);
    if (other >= 0) ::close(other);
    return {result, error};
  }
};

TEST_P(SystemCalls, WriteAsTheCLibrary) {
  const std::string bytes(GetParam().count, 'x');
  const auto ours = on_fresh([&](int d) {
    return static_cast<long>(platform::system_write(d, bytes.data(), bytes.size()));
  });
  const auto library =
      on_fresh([&](int d) { return static_cast<long>(::write(d, bytes.data(), bytes.size())); });
  EXPECT_EQ(ours, library);
}

TEST_P(SystemCalls, StatusAsTheCLibrary) {
  struct stat theirs_status {};
  const auto library =
      on_fresh([&](int d) { return static_cast<long>(::fstat(d, &theirs_status)); });
  struct stat our_status {};
  const auto ours =
      on_fresh([&](int d) { return static_cast<long>(platform::system_fstat(d, &our_status)); });
  EXPECT_EQ(ours, library);
  if (library.first == 0) {
    EXPECT_EQ(our_status.st_mode, theirs_status.st_mode);
    EXPECT_EQ(our_status.st_size, theirs_status.st_size);
    EXPECT_EQ(our_status.st_rdev, theirs_status.st_rdev);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SystemCalls,
                         testing::Values(descriptor_case{"Pipe", pipe_writer, 45},
                                         descriptor_case{"PipeNothing", pipe_writer, 0},
                                         descriptor_case{"FullDevice", full_device, 2},
                                         descriptor_case{"ReadOnly", read_only_null, 2},
                                         descriptor_case{"RegularFile", regular_file, 7},
                                         descriptor_case{"Closed", closed, 2}),
                         testing::PrintToStringParamName());

}  // namespace
