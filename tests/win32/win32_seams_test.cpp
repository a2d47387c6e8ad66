// The Win32 layer where Wine cannot show a fault: how each WriteFile and
// CreateProcessA failure is sorted, as tables; the write loop over a scripted
// WriteFile (short writes continued, nothing accepted); and the arguments a
// command is started with, through a scripted CreateProcessA.
#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/win32_spawn.h"
#include "platform/win32_write.h"

namespace {

using platform::spawn_error;
using platform::transfer_error;

// The kinds belong to writing: ERROR_ACCESS_DENIED and ERROR_LOCK_VIOLATION mean read_only here,
// while the spawn table below sorts the same two codes as access_denied.
TEST(Win32Write, ErrorsSortedIntoKinds) {
  struct row {
    DWORD error;
    transfer_error kind;
  };
  const row rows[] = {
      {ERROR_DISK_FULL, transfer_error::no_space},
      {ERROR_HANDLE_DISK_FULL, transfer_error::no_space},
      {ERROR_ACCESS_DENIED, transfer_error::read_only},
      {ERROR_LOCK_VIOLATION, transfer_error::read_only},
      {ERROR_BROKEN_PIPE, transfer_error::ignored},
      {ERROR_PIPE_NOT_CONNECTED, transfer_error::ignored},
      {ERROR_NO_DATA, transfer_error::ignored},
      {ERROR_INVALID_HANDLE, transfer_error::ignored},
      {ERROR_GEN_FAILURE, transfer_error::write_failed},
      {ERROR_NOT_READY, transfer_error::write_failed},
      {ERROR_CRC, transfer_error::write_failed},
  };
  for (const row& r : rows) {
    // Rows have no names, so the error number identifies a failing one; EXPECT lets the remaining
    // rows still run.
    EXPECT_EQ(platform::win32_write_error_kind(r.error), r.kind) << "error " << r.error;
  }
}

// One scripted WriteFile: how many bytes it accepts, or a failure with its
// error.
struct step {
  // An upper limit: a call handed fewer bytes accepts only those. Not used when error is set.
  DWORD accepts;
  DWORD error = NO_ERROR;  // not NO_ERROR: the call fails
};

// These three are globals because scripted_write_file has WriteFile's parameters and no place for
// a case's data. They outlive a case, so the loop below resets them all before each run.
std::deque<step> script;
std::vector<std::string> handed;  // the bytes each call was handed
std::string accepted;             // the bytes the calls accepted, in order

BOOL scripted_write_file(HANDLE /*handle*/, const void* bytes, DWORD count, DWORD* written) {
  // Recorded before the outcome is decided, so failing calls and calls beyond the script are
  // listed too.
  handed.emplace_back(static_cast<const char*>(bytes), count);
  *written = 0;
  // front() on an empty deque is undefined, so an extra call is reported as a test failure and
  // then fails with an error the write loop can stop on.
  if (script.empty()) {
    ADD_FAILURE() << "more WriteFile calls than scripted";
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  const step s = script.front();
  script.pop_front();
  if (s.error != NO_ERROR) {
    SetLastError(s.error);
    return FALSE;
  }
  *written = s.accepts < count ? s.accepts : count;
  accepted.append(static_cast<const char*>(bytes), *written);
  return TRUE;
}

// One run of the write loop: the steps to play, the result expected from them and the bytes each
// call should have been handed. An error gives count -1 even when earlier calls accepted bytes.
struct write_case {
  const char* name;
  std::vector<step> steps;
  platform::transfer_result result;
  std::vector<std::string> handed;
};

// With steps 2, 1 and 3 the calls are handed "abcdef", "cdef" and "def", each starting where the
// last one stopped, and the count is 6. A successful call that accepts 0 bytes must end the loop
// as no_space, since repeating it might never make progress.
TEST(Win32Write, LoopOverScriptedCalls) {
  const write_case cases[] = {
      {"AllAtOnce", {{6}}, {6, transfer_error::none}, {"abcdef"}},
      {"ShortWritesContinuedWithTheRest",
       {{2}, {1}, {3}},
       {6, transfer_error::none},
       {"abcdef", "cdef", "def"}},
      {"NothingAcceptedIsNoRoom", {{0}}, {-1, transfer_error::no_space}, {"abcdef"}},
      {"NothingAcceptedAfterSomeIsNoRoom",
       {{4}, {0}},
       {-1, transfer_error::no_space},
       {"abcdef", "ef"}},
      {"DiskFullAfterSome",
       {{1}, {0, ERROR_HANDLE_DISK_FULL}},
       {-1, transfer_error::no_space},
       {"abcdef", "bcdef"}},
      {"ReaderGoneAfterSome",
       {{5}, {0, ERROR_NO_DATA}},
       {-1, transfer_error::ignored},
       {"abcdef", "f"}},
  };
  for (const write_case& c : cases) {
    script.assign(c.steps.begin(), c.steps.end());
    handed.clear();
    accepted.clear();
    // The null handle does no harm, as scripted_write_file does not look at it.
    const platform::transfer_result r =
        platform::win32_write_all(nullptr, "abcdef", 6, scripted_write_file);
    EXPECT_EQ(r.count, c.result.count) << c.name;
    EXPECT_EQ(r.error, c.result.error) << c.name;
    EXPECT_EQ(handed, c.handed) << c.name;
    // A step left over means the loop stopped too early, which the count and error alone might not
    // show.
    EXPECT_TRUE(script.empty()) << c.name << ": calls left unmade";
    // After an error only a prefix was accepted, for example "abcd" when the steps are 4 and then
    // 0, so the full text is required on success alone.
    if (r.error == transfer_error::none) {
      EXPECT_EQ(accepted, "abcdef") << c.name;
    }
  }
}

TEST(Win32Spawn, ErrorsSortedIntoKinds) {
  struct row {
    DWORD error;
    spawn_error kind;
  };
  const row rows[] = {
      {ERROR_FILE_NOT_FOUND, spawn_error::not_found},
      {ERROR_PATH_NOT_FOUND, spawn_error::not_found},
      {ERROR_INVALID_DRIVE, spawn_error::not_found},
      {ERROR_BAD_NETPATH, spawn_error::not_found},
      {ERROR_BAD_NET_NAME, spawn_error::not_found},
      {ERROR_BAD_PATHNAME, spawn_error::not_found},
      {ERROR_FILENAME_EXCED_RANGE, spawn_error::not_found},
      {ERROR_ACCESS_DENIED, spawn_error::access_denied},
      {ERROR_SHARING_VIOLATION, spawn_error::access_denied},
      {ERROR_LOCK_VIOLATION, spawn_error::access_denied},
      {ERROR_BAD_EXE_FORMAT, spawn_error::other},
      {ERROR_NOT_ENOUGH_MEMORY, spawn_error::other},
  };
  for (const row& r : rows) {
    EXPECT_EQ(platform::win32_spawn_error_kind(r.error), r.kind) << "error " << r.error;
  }
}

// What a scripted CreateProcessA was called with; it then fails, so that no
// process exists.
struct create_call {
  std::string application;
  std::string command_line;
  // This and the defaults below are the opposite of what the test expects, so a field that was
  // never filled in fails its check instead of passing unnoticed.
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
  // The text is copied because the pointers belong to the caller and the checks run after it has
  // returned. Null becomes an empty string, as a std::string cannot be assigned from a null
  // pointer.
  seen.application = application != nullptr ? application : "";
  seen.command_line = command_line != nullptr ? command_line : "";
  seen.security_given = process_security != nullptr || thread_security != nullptr;
  seen.inherit_handles = inherit_handles;
  seen.creation_flags = creation_flags;
  seen.environment_given = environment != nullptr;
  seen.directory_given = current_directory != nullptr;
  seen.startup_size = startup != nullptr ? startup->cb : 0;
  // The caller learns the reason for a FALSE return from the last error. This code is sorted as
  // not_found, which the test then expects in the result.
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}

// The command inherits this process's handles (its standard handles among
// them), its environment and current directory; no creation flags.
TEST(Win32Spawn, CommandStartedWithInheritedHandles) {
  const platform::spawn_result r =
      platform::win32_spawn_and_wait("C:\\W\\cmd.exe", "cmd.exe /c dir", scripted_create_process);
  EXPECT_EQ(r.error, spawn_error::not_found);
  // No process ran, so there is no exit code to report and -1 stands in its place.
  EXPECT_EQ(r.exit_code, -1);
  EXPECT_EQ(seen.application, "C:\\W\\cmd.exe");
  EXPECT_EQ(seen.command_line, "cmd.exe /c dir");
  EXPECT_FALSE(seen.security_given);
  EXPECT_EQ(seen.inherit_handles, TRUE);
  EXPECT_EQ(seen.creation_flags, 0u);
  EXPECT_FALSE(seen.environment_given);
  EXPECT_FALSE(seen.directory_given);
  // CreateProcessA takes the structure's size from cb, so it has to be filled in before the call.
  EXPECT_EQ(seen.startup_size, sizeof(STARTUPINFOA));
}

}  // namespace
