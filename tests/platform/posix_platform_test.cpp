// The POSIX implementation of the OS interface on real descriptors: the
// descriptor kinds, how each transfer failure is classified, and the
// environment look-up.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/posix_errors.h"
#include "tests/support/deadline.h"
#include "tests/support/os_calls.h"
#include "tests/support/row_name.h"

namespace {

using platform::descriptor_kind;
using platform::terminal_input;
using platform::transfer_error;

// The tests drive the process-wide OS interface against real pipes, sockets, terminals, device
// files and temporary files, and check the kind, count or error it reports. Descriptors are mostly
// held by small owning types, so they are closed even when an assertion leaves a test early.
// Failures that the system can produce on demand are provoked; the others are checked by passing
// errno values directly to the classifier. Some steps change state for the whole process, such as
// the signal handling set by prepare_process and the environment variables.
platform::os_interface& os() {
  return platform::posix_os();
}

// A descriptor that closes itself.
struct descriptor_guard {
  int descriptor;
  explicit descriptor_guard(int f) : descriptor(f) {}
  ~descriptor_guard() {
    // A failed open leaves -1 here, and then there is nothing to close.
    if (descriptor >= 0) ::close(descriptor);
  }
  // A copy would close the same number twice, and the second close could hit a descriptor opened
  // in between.
  descriptor_guard(const descriptor_guard&) = delete;
  descriptor_guard& operator=(const descriptor_guard&) = delete;
};

// Owns both ends of a pipe: ends[0] is read from and ends[1] is written to. A failure to open is
// recorded as a test failure but does not stop the test, as a constructor cannot use the ASSERT
// macros.
struct pipe_pair {
  int ends[2] = {-1, -1};
  pipe_pair() { EXPECT_TRUE(test_support::os_calls::open_pipe(ends)); }
  ~pipe_pair() {
    for (int descriptor : ends) {
      if (descriptor >= 0) ::close(descriptor);
    }
  }
  void close_end(int i) {
    ::close(ends[i]);
    // Marks the end as gone, so the destructor does not close a number that may by then belong to
    // another descriptor.
    ends[i] = -1;
  }
};

// A descriptor number that is certainly not open.
int closed_descriptor() {
  // The number comes from a descriptor just opened and closed. The next open may hand out the same
  // number again, so callers pass it on at once and do not keep it.
  const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ::close(descriptor);
  return descriptor;
}

// Creates an empty file of mode 0600 and returns its path with no descriptor left open. The caller
// must unlink it.
std::string temp_file() {
  // A writable array, not a pointer to a literal, because mkstemp replaces the X's in place.
  char name[] = "/tmp/alan_platform_XXXXXX";
  const int descriptor = ::mkstemp(name);
  ::close(descriptor);
  return name;
}

TEST(PosixKinds, EachKindOfDescriptor) {
  descriptor_guard null_dev(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  EXPECT_EQ(os().kind_of(null_dev.descriptor), descriptor_kind::character_device);

  const std::string path = temp_file();
  descriptor_guard file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_EQ(os().kind_of(file.descriptor), descriptor_kind::file);
  ::unlink(path.c_str());

  descriptor_guard dir(::open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A directory has no kind of its own: it counts as a file.
  EXPECT_EQ(os().kind_of(dir.descriptor), descriptor_kind::file);

  pipe_pair p;
  EXPECT_EQ(os().kind_of(p.ends[0]), descriptor_kind::pipe);

  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  descriptor_guard a(pair[0]), b(pair[1]);
  // A socket is reported as a pipe, so both take the same path for line reads.
  EXPECT_EQ(os().kind_of(a.descriptor), descriptor_kind::pipe);

  EXPECT_EQ(os().kind_of(closed_descriptor()), descriptor_kind::not_open);
}

// A terminal is a character device in any mode; its mode is asked afresh.
TEST(PosixTerminalInput, ModeIsAskedAtEachCall) {
  int master = -1, slave = -1;
  ASSERT_TRUE(test_support::os_calls::open_terminal(master, slave));
  // The guards are made only after the terminal has opened; from here on they close both sides on
  // every way out, including a failed ASSERT.
  descriptor_guard m(master), t(slave);
  struct termios mode;
  ASSERT_EQ(::tcgetattr(slave, &mode), 0);
  // ICANON is the line-editing mode, in which input arrives a line at a time. It is set explicitly
  // so the test does not depend on the terminal's initial mode.
  mode.c_lflag |= ICANON;
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &mode), 0);
  EXPECT_EQ(os().kind_of(slave), descriptor_kind::character_device);
  EXPECT_EQ(os().terminal_input_of(slave), terminal_input::lines);
  // The same descriptor without ICANON must now report keys while its kind stays the same, so an
  // answer remembered from the earlier call would fail here.
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &mode), 0);
  EXPECT_EQ(os().kind_of(slave), descriptor_kind::character_device);
  EXPECT_EQ(os().terminal_input_of(slave), terminal_input::keys);
}

TEST(PosixTerminalInput, OtherCharacterDeviceIsNoTerminal) {
  const int zero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(zero, 0);
  descriptor_guard z(zero);
  EXPECT_EQ(os().kind_of(zero), descriptor_kind::character_device);
  EXPECT_EQ(os().terminal_input_of(zero), terminal_input::none);
}

// A line is handed over from a pipe or a socket without a byte past its LF,
// and once what was handed over is taken, the rest stays for the next
// reader.
void expect_line_parts(int reader, int writer) {
  ASSERT_EQ(::write(writer, "ab\ncd\nef", 8), 8);
  char got[16] = {};
  auto part = os().read_line_part(reader, got, sizeof got);
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(part.count)), "ab\n");
  part = os().read_line_part(reader, got, 2);
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(part.count)), "cd");
  part = os().read_line_part(reader, got, sizeof got);
  EXPECT_EQ(std::string(got, static_cast<std::size_t>(part.count)), "\n");
  os().take_used_input();
  EXPECT_EQ(::read(reader, got, sizeof got), 2);  // "ef" was left
  EXPECT_EQ(std::string(got, 2), "ef");
}

TEST(PosixLineRead, PipeKeepsWhatFollowsTheLine) {
  pipe_pair p;
  expect_line_parts(p.ends[0], p.ends[1]);
}

TEST(PosixLineRead, SocketKeepsWhatFollowsTheLine) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  descriptor_guard a(pair[0]), b(pair[1]);
  expect_line_parts(pair[0], pair[1]);
}

TEST(PosixLineRead, EndOfPipe) {
  pipe_pair p;
  // The write end must be closed first: while a writer is open, an empty pipe makes a read wait
  // and does not report the end.
  p.close_end(1);
  char got[4];
  EXPECT_EQ(os().read_line_part(p.ends[0], got, sizeof got).error, transfer_error::end_of_input);
}

TEST(PosixWrite, BytesPassUnchangedInOneCall) {
  pipe_pair p;
  // Six bytes: a, CR, LF, 0x1A, a zero and b. They catch line-end translation, an end-of-file
  // character taken literally and code that stops at a zero. The length is sizeof less the
  // terminator, since strlen would give 4.
  const char bytes[] = "a\r\n\x1a\0b";
  const auto result = os().write(p.ends[1], bytes, sizeof bytes - 1);
  EXPECT_EQ(result.count, 6);
  EXPECT_EQ(result.error, transfer_error::none);
  char got[8] = {};
  EXPECT_EQ(::read(p.ends[0], got, sizeof got), 6);
  EXPECT_EQ(std::string(got, 6), std::string(bytes, 6));
}

TEST(PosixWrite, FailureKinds) {
  os().prepare_process();  // SIGPIPE ignored: a gone reader fails the write

  descriptor_guard full(::open(test_support::os_calls::full_device(), O_WRONLY | O_CLOEXEC));
  EXPECT_EQ(os().write(full.descriptor, "x", 1).error, transfer_error::no_space);

  const std::string path = temp_file();
  descriptor_guard read_only(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  const auto refused = os().write(read_only.descriptor, "x", 1);
  EXPECT_EQ(refused.error, transfer_error::read_only);
  EXPECT_EQ(refused.count, -1);
  ::unlink(path.c_str());

  EXPECT_EQ(os().write(closed_descriptor(), "x", 1).error, transfer_error::ignored);

  pipe_pair p;
  p.close_end(0);
  EXPECT_EQ(os().write(p.ends[1], "x", 1).error, transfer_error::ignored);

  descriptor_guard dir(::open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  EXPECT_EQ(os().write(dir.descriptor, "x", 1).error, transfer_error::read_only);
}

// Failures that cannot be made on demand here (a used-up quota, an I/O
// error) are sorted by their errno value like those that can.
struct errno_case {
  const char* name;
  int error_number;
  // Whether the descriptor is still open. It decides the kind for EBADF: read_only when open,
  // ignored when closed.
  bool open;
  transfer_error kind;
};

class ErrorNumberKind : public testing::TestWithParam<errno_case> {};

TEST_P(ErrorNumberKind, SortedLikeThoseMadeOnDemand) {
  const errno_case& r = GetParam();
  EXPECT_EQ(platform::write_error_kind(r.error_number, r.open), r.kind)
      << std::strerror(r.error_number);
}

INSTANTIATE_TEST_SUITE_P(
    PosixWrite, ErrorNumberKind,
    testing::Values(errno_case{"ENOSPC", ENOSPC, true, transfer_error::no_space},
                    errno_case{"EDQUOT", EDQUOT, true, transfer_error::no_space},
                    errno_case{"EFBIG", EFBIG, true, transfer_error::no_space},
                    errno_case{"EACCES", EACCES, true, transfer_error::read_only},
                    errno_case{"EPERM", EPERM, true, transfer_error::read_only},
                    errno_case{"EBADF", EBADF, true, transfer_error::read_only},
                    errno_case{"EBADFOnClosed", EBADF, false, transfer_error::ignored},
                    errno_case{"EPIPE", EPIPE, true, transfer_error::ignored},
                    errno_case{"EIO", EIO, true, transfer_error::write_failed},
                    errno_case{"EINVAL", EINVAL, true, transfer_error::write_failed},
                    errno_case{"ENXIO", ENXIO, true, transfer_error::write_failed}),
    test_support::row_name());

// A pipe that does not block: a write larger than the room left waits for
// the reader and moves every byte; a read waits for the writer.
TEST(PosixTransfer, DescriptorThatDoesNotBlockIsWaitedFor) {
  // A write loop that stops early, or waits for the wrong event, would hang
  // here: it fails in seconds instead.
  const test_support::deadline limit(10, "PosixTransfer.DescriptorThatDoesNotBlockIsWaitedFor");
  pipe_pair p;
  ASSERT_EQ(::fcntl(p.ends[1], F_SETFL, O_NONBLOCK), 0);
  ASSERT_EQ(::fcntl(p.ends[0], F_SETFL, O_NONBLOCK), 0);
  const int size = test_support::os_calls::pipe_size(p.ends[1]);
  ASSERT_GT(size, 0);
  // Three times the pipe's size, so the write cannot finish until the reader has made room. With a
  // size of 65536 this is 196608 bytes.
  const std::string bytes(static_cast<std::size_t>(size) * 3, 'w');
  std::string got;
  // The reader needs its own thread, because the write below returns only after most of the bytes
  // have been drained.
  std::thread reader([&] {
    char chunk[4096];
    while (got.size() < bytes.size()) {
      const auto r = os().read(p.ends[0], chunk, sizeof chunk);
      // An empty pipe must make read wait. If it came back as an error, the loop would end early
      // and the comparison of got with bytes would fail.
      if (r.error != transfer_error::none) break;
      got.append(chunk, static_cast<std::size_t>(r.count));
      // Slows the reader down, so the writer meets a full pipe again and again.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const auto moved = os().write(p.ends[1], bytes.data(), bytes.size());
  // got belongs to the reader thread until this join; it may be compared only afterwards.
  reader.join();
  EXPECT_EQ(moved.count, static_cast<long>(bytes.size()));
  EXPECT_EQ(moved.error, transfer_error::none);
  EXPECT_EQ(got, bytes);
}

// A program file is a regular file that may be executed.
TEST(PosixFiles, ProgramFileQuery) {
  EXPECT_TRUE(os().program_file_exists("/bin/sh"));
  EXPECT_FALSE(os().program_file_exists("/tmp"));  // a directory
  const std::string path = temp_file();            // mode 0600
  // The file exists but has no execute permission; the chmod below changes only that, and the
  // answer must change with it.
  EXPECT_FALSE(os().program_file_exists(path.c_str()));
  ASSERT_EQ(::chmod(path.c_str(), 0700), 0);
  EXPECT_TRUE(os().program_file_exists(path.c_str()));
  ::unlink(path.c_str());
  EXPECT_FALSE(os().program_file_exists(path.c_str()));
}

TEST(PosixRead, EndAndFailureKinds) {
  pipe_pair p;
  ASSERT_EQ(::write(p.ends[1], "12", 2), 2);
  char buffer[132];
  const auto got = os().read(p.ends[0], buffer, sizeof buffer);
  EXPECT_EQ(got.count, 2);  // what the writer wrote so far, in one call
  EXPECT_EQ(got.error, transfer_error::none);
  p.close_end(1);
  const auto end = os().read(p.ends[0], buffer, sizeof buffer);
  EXPECT_EQ(end.count, 0);
  EXPECT_EQ(end.error, transfer_error::end_of_input);

  descriptor_guard null_dev(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  // The null device gives end of input at once, just like a pipe whose writer has gone.
  EXPECT_EQ(os().read(null_dev.descriptor, buffer, sizeof buffer).error,
            transfer_error::end_of_input);

  descriptor_guard dir(::open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A directory can be opened for reading, but read on it fails, so this reaches the failure path
  // with an open descriptor.
  const auto failed = os().read(dir.descriptor, buffer, sizeof buffer);
  EXPECT_EQ(failed.error, transfer_error::read_failed);
  EXPECT_EQ(failed.count, -1);

  EXPECT_EQ(os().read(closed_descriptor(), buffer, sizeof buffer).error,
            transfer_error::read_failed);
}

TEST(PosixEnvironment, NameIsComparedWithoutRegardToCase) {
  ::setenv("ALAN_PLATFORM_TEST_VAR", "C:\\x y", 1);
  ::setenv("ALAN_PLATFORM_TEST", "short", 1);
  // One variable's name is the start of the other's, so a look-up that compares only the shorter
  // length could return the wrong value.
  EXPECT_STREQ(os().find_env("alan_platform_test_var"), "C:\\x y");
  EXPECT_STREQ(os().find_env("Alan_Platform_Test"), "short");
  EXPECT_EQ(os().find_env("ALAN_PLATFORM_TEST_VA"), nullptr);  // a prefix is not the name
  EXPECT_EQ(os().find_env(""), nullptr);
  ::unsetenv("ALAN_PLATFORM_TEST_VAR");
  ::unsetenv("ALAN_PLATFORM_TEST");
  // Once the variable is unset the look-up must miss, so it has to follow the current environment
  // and not an earlier copy.
  EXPECT_EQ(os().find_env("alan_platform_test_var"), nullptr);
}

TEST(PosixFiles, AttributeQuery) {
  const std::string path = temp_file();
  EXPECT_TRUE(os().file_exists(path.c_str()));
  // Directories count as existing here, whereas program_file_exists refuses them.
  EXPECT_TRUE(os().file_exists("/tmp"));
  ::unlink(path.c_str());
  EXPECT_FALSE(os().file_exists(path.c_str()));
}

TEST(PosixProcess, PlatformWordIsOfTheNtFamily) {
  // Only bit 15 is checked, and it must be clear; the other bits may hold anything.
  EXPECT_EQ(os().os_version_info() & 0x8000, 0);
  EXPECT_EQ(os().family(), platform::command_family::posix);
}

}  // namespace
