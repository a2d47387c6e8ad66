// The Win32 write where Wine cannot show a fault: how each WriteFile failure
// is sorted, as a table, and the write loop over a scripted WriteFile (short
// writes continued, nothing accepted).
#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/win32_write.h"
#include "tests/support/row_name.h"

namespace {

using platform::transfer_error;

// Each row is named by its error, without ERROR_.
struct error_case {
  const char* name;
  DWORD error;
  transfer_error kind;
};

// An empty fixture: GoogleTest ties a table to a class, and this one needs no state because a row
// is judged by a single call without a script.
class Win32WriteError : public testing::TestWithParam<error_case> {};

TEST_P(Win32WriteError, SortedIntoItsKind) {
  const error_case& r = GetParam();
  EXPECT_EQ(platform::win32_write_error_kind(r.error), r.kind) << "error " << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Win32Write, Win32WriteError,
    testing::Values(
        error_case{"DISK_FULL", ERROR_DISK_FULL, transfer_error::no_space},
        error_case{"HANDLE_DISK_FULL", ERROR_HANDLE_DISK_FULL, transfer_error::no_space},
        error_case{"ACCESS_DENIED", ERROR_ACCESS_DENIED, transfer_error::read_only},
        error_case{"LOCK_VIOLATION", ERROR_LOCK_VIOLATION, transfer_error::read_only},
        error_case{"BROKEN_PIPE", ERROR_BROKEN_PIPE, transfer_error::ignored},
        error_case{"PIPE_NOT_CONNECTED", ERROR_PIPE_NOT_CONNECTED, transfer_error::ignored},
        error_case{"NO_DATA", ERROR_NO_DATA, transfer_error::ignored},
        error_case{"INVALID_HANDLE", ERROR_INVALID_HANDLE, transfer_error::ignored},
        error_case{"GEN_FAILURE", ERROR_GEN_FAILURE, transfer_error::write_failed},
        error_case{"NOT_READY", ERROR_NOT_READY, transfer_error::write_failed},
        error_case{"CRC", ERROR_CRC, transfer_error::write_failed}),
    test_support::row_name());

// One scripted WriteFile: how many bytes it accepts, or a failure with its
// error.
struct step {
  // Capped at the byte count of the call, and not looked at when error is set, so the failing
  // steps give 0 here.
  DWORD accepts;
  DWORD error = NO_ERROR;  // not NO_ERROR: the call fails
};

// The scripted call is a plain function with no context argument, so a case travels through these
// three globals; Loop resets them before it starts the write.
std::deque<step> script;
std::vector<std::string> handed;  // the bytes each call was handed
std::string accepted;             // the bytes the calls accepted, in order

BOOL scripted_write_file(HANDLE /*handle*/, const void* bytes, DWORD count, DWORD* written) {
  // Recorded before the script is looked at, so a call beyond its end shows in handed too. The
  // length comes from count, since the bytes need not end in a zero.
  handed.emplace_back(static_cast<const char*>(bytes), count);
  *written = 0;
  if (script.empty()) {
    // A loop that asks once too often fails the test here, and gets an error rather than a success
    // so that it has a reason to end.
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

struct write_case {
  const char* name;
  std::vector<step> steps;
  platform::transfer_result result;
  std::vector<std::string> handed;
};

class ScriptedWrites : public testing::TestWithParam<write_case> {};

TEST_P(ScriptedWrites, Loop) {
  const write_case& c = GetParam();
  script.assign(c.steps.begin(), c.steps.end());
  handed.clear();
  accepted.clear();
  const platform::transfer_result r =
      platform::win32_write_all(nullptr, "abcdef", 6, scripted_write_file);
  EXPECT_EQ(r.count, c.result.count);
  EXPECT_EQ(r.error, c.result.error);
  EXPECT_EQ(handed, c.handed);
  EXPECT_TRUE(script.empty()) << "calls left unmade";
  // After a failure only a part may have been taken: in DiskFullAfterSome accepted holds just "a".
  if (r.error == transfer_error::none) {
    EXPECT_EQ(accepted, "abcdef");
  }
}

// In ShortWritesContinuedWithTheRest 2 of 6 bytes go first, so the next call is handed "cdef"; 1
// more leaves "def", and the last 3 bring the count to 6. A failure makes the count -1 even when
// bytes went before it, and a successful call that takes 0 bytes ends the loop as no_space instead
// of being repeated.
const write_case write_cases[] = {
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

INSTANTIATE_TEST_SUITE_P(Win32Write, ScriptedWrites, testing::ValuesIn(write_cases),
                         test_support::row_name());

}  // namespace
