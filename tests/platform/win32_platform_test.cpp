// The Win32 implementation of the OS interface on real handles (run under
// Wine): the descriptor kinds, how each transfer failure is classified, the
// environment look-up, the file-attribute query and starting a program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/win32_handle_kind.h"

namespace {

using platform::descriptor_kind;
using platform::spawn_error;
using platform::transfer_error;

platform::os_interface& os() {
  return platform::win32_os();
}

// Puts `replacement` in place of a standard handle for the test's duration.
class standard_handle_swap {
 public:
  // The old handle is read before the body replaces it. The swap owns neither handle and closes
  // none, so the replacement must outlive it: declare its guard first. Standard handles belong to
  // the whole process, and nested swaps of the same one must end in reverse order.
  standard_handle_swap(DWORD which, HANDLE replacement)
      : which_(which), saved_(GetStdHandle(which)) {
    SetStdHandle(which_, replacement);
  }
  ~standard_handle_swap() { SetStdHandle(which_, saved_); }
  standard_handle_swap(const standard_handle_swap&) = delete;
  standard_handle_swap& operator=(const standard_handle_swap&) = delete;

 private:
  DWORD which_;
  HANDLE saved_;
};

// Owns one handle. Win32 calls mark failure by either null or INVALID_HANDLE_VALUE, so neither is
// closed. Closing sets the field to null, which makes a second close, such as the one in the
// destructor, do nothing; a handle value closed twice could by then belong to something else.
struct handle_guard {
  HANDLE h;
  explicit handle_guard(HANDLE handle) : h(handle) {}
  ~handle_guard() { close(); }
  void close() {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = nullptr;
  }
  handle_guard(const handle_guard&) = delete;
  handle_guard& operator=(const handle_guard&) = delete;
};

// Both ends start as null, so a failed CreatePipe leaves nothing to close. Either end can be
// closed early to play a reader or a writer that has gone.
struct anonymous_pipe {
  handle_guard read_end{nullptr};
  handle_guard write_end{nullptr};
  anonymous_pipe() { EXPECT_TRUE(CreatePipe(&read_end.h, &write_end.h, nullptr, 0)); }
};

// With 0 as its number, GetTempFileNameA also creates the file, empty, to reserve the name. The
// caller must delete it, and can open it with OPEN_EXISTING.
std::string temporary_file_name() {
  char folder[MAX_PATH] = {};
  char name[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "alh", 0, name);
  return name;
}

TEST(Win32Platform, KindsOfStandardHandles) {
  anonymous_pipe pipe;
  const std::string file_name = temporary_file_name();
  // The share mode 0 keeps others from opening the file while this handle is open.
  handle_guard file(CreateFileA(file_name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
  handle_guard null_device(
      CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  {
    standard_handle_swap in(STD_INPUT_HANDLE, pipe.read_end.h);
    standard_handle_swap out(STD_OUTPUT_HANDLE, file.h);
    standard_handle_swap err(STD_ERROR_HANDLE, null_device.h);
    EXPECT_EQ(os().kind_of(0), descriptor_kind::pipe);
    EXPECT_EQ(os().kind_of(1), descriptor_kind::file);
    EXPECT_EQ(os().kind_of(2), descriptor_kind::character_device);
  }
  {
    // A null standard handle is how a process without that stream looks.
    standard_handle_swap in(STD_INPUT_HANDLE, nullptr);
    EXPECT_EQ(os().kind_of(0), descriptor_kind::not_open);
  }
  // Closed by hand because the deletion would fail while this unshared handle is open, and the
  // guard's destructor runs only after it.
  file.close();
  DeleteFileA(file_name.c_str());
}

// The answers no handle under Wine gives: an unknown type with no error (an
// object of another kind) reads as a file, with an error as not open; and a
// console's line input decides alone, echo on or off.
TEST(Win32Platform, FileTypesAndConsoleModesAsTheRunTimeReadsThem) {
  using platform::terminal_input;
  const struct {
    DWORD file_type;
    DWORD error;
    descriptor_kind kind;
  } types[] = {
      {FILE_TYPE_CHAR, NO_ERROR, descriptor_kind::character_device},
      {FILE_TYPE_PIPE, NO_ERROR, descriptor_kind::pipe},
      {FILE_TYPE_DISK, NO_ERROR, descriptor_kind::file},
      {FILE_TYPE_UNKNOWN, NO_ERROR, descriptor_kind::file},
      {FILE_TYPE_REMOTE, NO_ERROR, descriptor_kind::file},
      {FILE_TYPE_UNKNOWN, ERROR_INVALID_HANDLE, descriptor_kind::not_open},
  };
  for (const auto& t : types) {
    EXPECT_EQ(platform::win32_kind_of_file_type(t.file_type, t.error), t.kind)
        << "type " << t.file_type << " error " << t.error;
  }
  const struct {
    DWORD mode;
    terminal_input input;
  } modes[] = {
      {ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT, terminal_input::lines},
      {ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT, terminal_input::lines},
      {ENABLE_LINE_INPUT, terminal_input::lines},
      {ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT, terminal_input::keys},
      {0, terminal_input::keys},
  };
  for (const auto& m : modes) {
    EXPECT_EQ(platform::win32_console_input(m.mode), m.input) << "mode " << m.mode;
  }
}

// Standard input a pipe that holds `bytes`, its writer gone.
struct input_pipe_holding {
  anonymous_pipe pipe;
  // Declared after the pipe, so it is destroyed first: the standard handle is put back before the
  // read end is closed.
  standard_handle_swap in{STD_INPUT_HANDLE, pipe.read_end.h};
  explicit input_pipe_holding(const std::string& bytes) {
    DWORD n = 0;
    // Nobody reads yet, so the bytes must fit the pipe's buffer or this write would wait for ever.
    EXPECT_TRUE(
        WriteFile(pipe.write_end.h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr));
    // Without this a read of the drained pipe would wait for more; now it meets a broken pipe.
    pipe.write_end.close();
  }
};

TEST(Win32Platform, ReadEndsAtABrokenPipeAndAtTheEndOfAFile) {
  input_pipe_holding input("ab\r\n");
  char buffer[132];
  const platform::transfer_result first = os().read(0, buffer, sizeof buffer);
  EXPECT_EQ(first.error, transfer_error::none);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(first.count)), "ab\r\n");
  // The four bytes are gone, and the broken pipe counts as the end of input with count 0, not as a
  // failure with -1.
  const platform::transfer_result second = os().read(0, buffer, sizeof buffer);
  EXPECT_EQ(second.error, transfer_error::end_of_input);
  EXPECT_EQ(second.count, 0);
}

// A line is taken from a pipe without a byte past its LF; a pipe is no
// console, so no terminal.
TEST(Win32Platform, PipeLineKeepsWhatFollowsIt) {
  input_pipe_holding input("ab\ncd");
  EXPECT_EQ(os().terminal_input_of(0), platform::terminal_input::none);
  char buffer[16];
  platform::transfer_result part = os().read_line_part(0, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(part.count)), "ab\n");
  // The rest has no LF and is handed over because the writer is gone. Only the call after it
  // reports the end.
  part = os().read_line_part(0, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(part.count)), "cd");
  EXPECT_EQ(os().read_line_part(0, buffer, sizeof buffer).error, transfer_error::end_of_input);
}

// An empty pipe: the peek sees nothing, and a byte is waited for, not a
// read of 0 bytes made (which would be taken for the end of input).
TEST(Win32Platform, EmptyPipeLineWaitsForTheWriter) {
  anonymous_pipe pipe;
  standard_handle_swap in(STD_INPUT_HANDLE, pipe.read_end.h);
  std::thread writer([&] {
    Sleep(300);
    DWORD n = 0;
    WriteFile(pipe.write_end.h, "x\n", 2, &n, nullptr);
  });
  char buffer[16];
  const platform::transfer_result part = os().read_line_part(0, buffer, sizeof buffer);
  writer.join();
  EXPECT_EQ(part.error, transfer_error::none);
  ASSERT_GT(part.count, 0);
  EXPECT_EQ(buffer[0], 'x');
}

TEST(Win32Platform, WriteFailuresAreClassified) {
  // A pipe whose reader has gone: ignored.
  anonymous_pipe pipe;
  pipe.read_end.close();
  // A handle open for reading only: refused, as read-only.
  const std::string file_name = temporary_file_name();
  // The file exists already, made with its name. The handle lacks the right to write, which is
  // what makes the write below fail.
  handle_guard read_only(CreateFileA(file_name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(read_only.h, INVALID_HANDLE_VALUE);
  {
    standard_handle_swap out(STD_OUTPUT_HANDLE, pipe.write_end.h);
    const platform::transfer_result r = os().write(1, "abc", 3);
    EXPECT_EQ(r.count, -1);
    EXPECT_EQ(r.error, transfer_error::ignored);
  }
  {
    standard_handle_swap out(STD_OUTPUT_HANDLE, read_only.h);
    const platform::transfer_result r = os().write(1, "abc", 3);
    EXPECT_EQ(r.count, -1);
    EXPECT_EQ(r.error, transfer_error::read_only);
  }
  {
    standard_handle_swap out(STD_OUTPUT_HANDLE, read_only.h);
    // The same handle refused three bytes above; a write of no bytes succeeds on it all the same.
    EXPECT_EQ(os().write(1, "", 0).error, transfer_error::none);  // nothing to write
  }
  // The handle does not share deletion, so it has to be closed before the file can be deleted.
  read_only.close();
  DeleteFileA(file_name.c_str());
}

TEST(Win32Platform, EnvironmentNamesIgnoreCase) {
  // Stored in mixed case and looked up in capitals.
  ASSERT_TRUE(SetEnvironmentVariableA("Alan_Test_Variable", "v1"));
  const char* value = os().find_env("ALAN_TEST_VARIABLE");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(value, "v1");
  // One letter short, and below one letter long: a look-up that compared only the common prefix
  // would find the variable in one of the two.
  EXPECT_EQ(os().find_env("ALAN_TEST_VARIABL"), nullptr);
  EXPECT_EQ(os().find_env("ALAN_TEST_VARIABLE_"), nullptr);
  // A null value removes the variable. The look-up after it must see the environment as it is now,
  // not as it was at the first call.
  SetEnvironmentVariableA("Alan_Test_Variable", nullptr);
  EXPECT_EQ(os().find_env("alan_test_variable"), nullptr);
}

TEST(Win32Platform, FileAttributeQuery) {
  char system_folder[MAX_PATH] = {};
  // The folder is asked for, as Windows need not be on a fixed drive or path.
  GetSystemDirectoryA(system_folder, MAX_PATH);
  EXPECT_TRUE(os().file_exists((std::string(system_folder) + "\\cmd.exe").c_str()));
  EXPECT_FALSE(os().file_exists((std::string(system_folder) + "\\no-such-file.exe").c_str()));
}

TEST(Win32Platform, StartsAProgramAndTakesItsExitCode) {
  char system_folder[MAX_PATH] = {};
  GetSystemDirectoryA(system_folder, MAX_PATH);
  const std::string cmd = std::string(system_folder) + "\\cmd.exe";
  // The program's path and its command line are separate arguments; the first word of the line is
  // only the name the program sees for itself.
  const platform::spawn_result ran =
      os().spawn_with_command_line(cmd.c_str(), "cmd.exe /c exit 42");
  EXPECT_EQ(ran.error, spawn_error::none);
  EXPECT_EQ(ran.exit_code, 42);

  // The line asks for exit code 1, so the -1 below cannot come from a program that ran. It goes
  // with the error that tells why none was started.
  const std::string missing = std::string(system_folder) + "\\no-such-program.exe";
  const platform::spawn_result failed =
      os().spawn_with_command_line(missing.c_str(), "x /c exit 1");
  EXPECT_EQ(failed.error, spawn_error::not_found);
  EXPECT_EQ(failed.exit_code, -1);
}

TEST(Win32Platform, TheWindowsCommandRulesApply) {
  EXPECT_EQ(os().family(), platform::command_family::windows);
  // The NT family: bit 15 of the platform word is clear.
  EXPECT_EQ(os().os_version_info() & 0x8000, 0);
}

}  // namespace
