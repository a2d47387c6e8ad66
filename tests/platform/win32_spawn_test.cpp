// The Win32 program start where Wine cannot show a fault: how each
// CreateProcessA failure is sorted, as a table, and the arguments a command
// is started with, through a scripted CreateProcessA.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32_spawn.h"
#include "tests/support/row_name.h"

namespace {

using platform::spawn_error;

// Each row is named by its error, without ERROR_.
struct error_case {
  const char* name;
  DWORD error;
  spawn_error kind;
};

class Win32SpawnError : public testing::TestWithParam<error_case> {};

TEST_P(Win32SpawnError, SortedIntoItsKind) {
  const error_case& r = GetParam();
  EXPECT_EQ(platform::win32_spawn_error_kind(r.error), r.kind) << "error " << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Win32Spawn, Win32SpawnError,
    testing::Values(
        error_case{"FILE_NOT_FOUND", ERROR_FILE_NOT_FOUND, spawn_error::not_found},
        error_case{"PATH_NOT_FOUND", ERROR_PATH_NOT_FOUND, spawn_error::not_found},
        error_case{"INVALID_DRIVE", ERROR_INVALID_DRIVE, spawn_error::not_found},
        error_case{"BAD_NETPATH", ERROR_BAD_NETPATH, spawn_error::not_found},
        error_case{"BAD_NET_NAME", ERROR_BAD_NET_NAME, spawn_error::not_found},
        error_case{"BAD_PATHNAME", ERROR_BAD_PATHNAME, spawn_error::not_found},
        error_case{"FILENAME_EXCED_RANGE", ERROR_FILENAME_EXCED_RANGE, spawn_error::not_found},
        error_case{"ACCESS_DENIED", ERROR_ACCESS_DENIED, spawn_error::access_denied},
        error_case{"SHARING_VIOLATION", ERROR_SHARING_VIOLATION, spawn_error::access_denied},
        error_case{"LOCK_VIOLATION", ERROR_LOCK_VIOLATION, spawn_error::access_denied},
        error_case{"BAD_EXE_FORMAT", ERROR_BAD_EXE_FORMAT, spawn_error::other},
        error_case{"NOT_ENOUGH_MEMORY", ERROR_NOT_ENOUGH_MEMORY, spawn_error::other}),
    test_support::row_name());

// What a scripted CreateProcessA was called with; it then fails, so that no
// process exists.
struct create_call {
  std::string application;
  std::string command_line;
  bool security_given = true;
  BOOL inherit_handles = FALSE;
  DWORD creation_flags = ~DWORD{0};
  bool environment_given = true;
  bool directory_given = true;
  DWORD startup_size = 0;
};
create_call seen;

BOOL scripted_create_process(const char* application, char* command_line,
                             SECURITY_ATTRIBUTES* process_security,
                             SECURITY_ATTRIBUTES* thread_security, BOOL inherit_handles,
                             DWORD creation_flags, void* environment, const char* current_directory,
                             STARTUPINFOA* startup, PROCESS_INFORMATION* /*child*/) {
  seen.application = application != nullptr ? application : "";
  seen.command_line = command_line != nullptr ? command_line : "";
  seen.security_given = process_security != nullptr || thread_security != nullptr;
  seen.inherit_handles = inherit_handles;
  seen.creation_flags = creation_flags;
  seen.environment_given = environment != nullptr;
  seen.directory_given = current_directory != nullptr;
  seen.startup_size = startup != nullptr ? startup->cb : 0;
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}

// The command inherits this process's handles (its standard handles among
// them), its environment and current directory; no creation flags.
TEST(Win32Spawn, CommandStartedWithInheritedHandles) {
  const platform::spawn_result r =
      platform::win32_spawn_and_wait("C:\\W\\cmd.exe", "cmd.exe /c dir", scripted_create_process);
  EXPECT_EQ(r.error, spawn_error::not_found);
  EXPECT_EQ(r.exit_code, -1);
  EXPECT_EQ(seen.application, "C:\\W\\cmd.exe");
  EXPECT_EQ(seen.command_line, "cmd.exe /c dir");
  EXPECT_FALSE(seen.security_given);
  EXPECT_EQ(seen.inherit_handles, TRUE);
  EXPECT_EQ(seen.creation_flags, 0u);
  EXPECT_FALSE(seen.environment_given);
  EXPECT_FALSE(seen.directory_given);
  EXPECT_EQ(seen.startup_size, sizeof(STARTUPINFOA));
}

// A "process" whose exit code cannot be read: the scripted CreateProcessA
// hands back signalled events, which the wait passes and GetExitCodeProcess
// refuses. That is an error, not an exit code of 0.
BOOL create_unreadable_process(const char*, char*, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*, BOOL,
                               DWORD, void*, const char*, STARTUPINFOA*,
                               PROCESS_INFORMATION* child) {
  child->hProcess = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  child->hThread = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  return child->hProcess != nullptr && child->hThread != nullptr;
}

TEST(Win32Spawn, ExitCodeThatCannotBeReadIsAnError) {
  const platform::spawn_result r =
      platform::win32_spawn_and_wait("C:\\W\\cmd.exe", "cmd.exe /c dir", create_unreadable_process);
  EXPECT_EQ(r.error, spawn_error::other);
  EXPECT_EQ(r.exit_code, -1);
}

}  // namespace
