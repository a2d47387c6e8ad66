// The POSIX write loop over a scripted write call: short writes continued
// with the rest, interrupted writes retried, a descriptor without room waited
// for, and the failures sorted, with the bytes each call was handed.
#include "platform/posix_write.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

#include "tests/support/deadline.h"
#include "tests/support/os_calls.h"

namespace {

using platform::transfer_error;
using platform::transfer_result;

// One scripted write: how many bytes it takes (at most what it is handed),
// or -1 with an errno value.
struct step {
  long takes;
  int error_number = 0;
};

std::deque<step> script;
std::vector<std::string> handed;  // the bytes each call was handed
std::string moved;                // the bytes the calls took, in order

ssize_t scripted_write(int /*descriptor*/, const void* bytes, std::size_t count) {
  handed.emplace_back(static_cast<const char*>(bytes), count);
  if (script.empty()) {
    ADD_FAILURE() << "more write calls than scripted";
    errno = EIO;
    return -1;
  }
  const step s = script.front();
  script.pop_front();
  if (s.takes < 0) {
    errno = s.error_number;
    return -1;
  }
  const std::size_t n = std::min(count, static_cast<std::size_t>(s.takes));
  moved.append(static_cast<const char*>(bytes), n);
  return static_cast<ssize_t>(n);
}

struct write_case {
  const char* name;
  std::vector<step> steps;
  transfer_result result;
  std::vector<std::string> handed;
};

std::ostream& operator<<(std::ostream& out, const write_case& c) {
  return out << c.name;
}

class PosixWriteLoop : public testing::TestWithParam<write_case> {};

TEST_P(PosixWriteLoop, ScriptedCalls) {
  const write_case& c = GetParam();
  // The loop waits on the real descriptor when the script says it has no
  // room: waiting for the wrong event would hang.
  const test_support::deadline limit(5, std::string("PosixWriteLoop ") + c.name);
  // A real descriptor, open and with room, for the questions the loop asks
  // of the system itself (is it open, is there room).
  int ends[2];
  ASSERT_TRUE(test_support::os_calls::open_pipe(ends));
  script.assign(c.steps.begin(), c.steps.end());
  handed.clear();
  moved.clear();
  const transfer_result r = platform::posix_write_all(ends[1], "abcdef", 6, scripted_write);
  ::close(ends[0]);
  ::close(ends[1]);
  EXPECT_EQ(r.count, c.result.count);
  EXPECT_EQ(r.error, c.result.error);
  EXPECT_EQ(handed, c.handed);
  EXPECT_TRUE(script.empty()) << "calls left unmade";
  if (r.error == transfer_error::none) {
    EXPECT_EQ(moved, "abcdef");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PosixWriteLoop,
    testing::Values(
        write_case{"AllAtOnce", {{6}}, {6, transfer_error::none}, {"abcdef"}},
        write_case{"ShortWritesContinuedWithTheRest",
                   {{2}, {1}, {3}},
                   {6, transfer_error::none},
                   {"abcdef", "cdef", "def"}},
        write_case{"InterruptedWriteRetried",
                   {{-1, EINTR}, {4}, {-1, EINTR}, {2}},
                   {6, transfer_error::none},
                   {"abcdef", "abcdef", "ef", "ef"}},
        write_case{"NoRoomWaitedFor",
                   {{3}, {-1, EAGAIN}, {3}},
                   {6, transfer_error::none},
                   {"abcdef", "def", "def"}},
        write_case{"NothingTakenIsNoRoom", {{0}}, {-1, transfer_error::no_space}, {"abcdef"}},
        write_case{"NothingTakenAfterSomeIsNoRoom",
                   {{4}, {0}},
                   {-1, transfer_error::no_space},
                   {"abcdef", "ef"}},
        write_case{"DeviceFullAfterSome",
                   {{1}, {-1, ENOSPC}},
                   {-1, transfer_error::no_space},
                   {"abcdef", "bcdef"}},
        write_case{"FileSizeLimitAfterSome",
                   {{5}, {-1, EFBIG}},
                   {-1, transfer_error::no_space},
                   {"abcdef", "f"}},
        write_case{"ReaderGoneAfterSome",
                   {{2}, {-1, EPIPE}},
                   {-1, transfer_error::ignored},
                   {"abcdef", "cdef"}},
        write_case{
            "InputOutputError", {{-1, EIO}}, {-1, transfer_error::write_failed}, {"abcdef"}}),
    [](const testing::TestParamInfo<write_case>& row) { return std::string(row.param.name); });

}  // namespace
