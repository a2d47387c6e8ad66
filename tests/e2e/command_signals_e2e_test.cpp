// The signal state the command run at the pause starts with, seen by the
// command itself: the caller's signal mask (the program blocks SIGCHLD only
// while it waits), a signal the program's caller ignores (SIGINT and SIGQUIT in a
// background job, SIGHUP under nohup) still ignored, and SIGPIPE, which the
// program itself ignores, and SIGCHLD at their defaults.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "tests/support/dialogue_transcript.h"
#include "tests/support/process_harness.h"

namespace {

using test_support::process_request;
using test_support::process_result;
using test_support::stream_kind;

struct signal_case {
  const char* name;
  std::vector<int> ignored_by_caller;
  const char* seen_by_command;  // signal n is bit n - 1: SIGINT 2, SIGQUIT 4
};

std::ostream& operator<<(std::ostream& out, const signal_case& c) {
  return out << c.name;
}

class CommandSignals : public testing::TestWithParam<signal_case> {};

// The interpreter is a probe that shows its own signal state.
TEST_P(CommandSignals, AsTheCommandSeesThem) {
  const signal_case& c = GetParam();
  process_request request;
  request.program = ALAN_HESABI_PATH;
  request.stdin_kind = stream_kind::file;
  request.input = "3,4,90\n2,3,60\nshow\n";
  request.set_environment["COMSPEC"] = TEST_PROGRAMS_DIR "/signal_state_probe";
  request.ignored_signals = c.ignored_by_caller;
  request.timeout_seconds = 20;
  const process_result r = test_support::run_program(request);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, transcript::through_pause("6.000000", "2.598076") + c.seen_by_command +
                       transcript::crlf);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandSignals,
    testing::Values(
        signal_case{"NoneBlockedNoneIgnored", {}, "blocked 00000000 ignored 00000000\n"},
        signal_case{"InterruptIgnoredByTheCallerStaysIgnored",
                    {SIGINT},
                    "blocked 00000000 ignored 00000002\n"},
        signal_case{"InterruptAndQuitIgnoredByTheCallerStayIgnored",
                    {SIGINT, SIGQUIT},
                    "blocked 00000000 ignored 00000006\n"},
        signal_case{"HangUpIgnoredByTheCallerStaysIgnored",
                    {SIGHUP},
                    "blocked 00000000 ignored 00000001\n"},
        // An ignored SIGCHLD is set to its default for the wait,
        // and the command starts so.
        signal_case{"ChildSignalIgnoredByTheCallerIsDefault",
                    {SIGCHLD},
                    "blocked 00000000 ignored 00000000\n"}),
    [](const testing::TestParamInfo<signal_case>& row) { return std::string(row.param.name); });

}  // namespace

namespace {

// Ctrl-C, as SIGINT to the program's process group: at a prompt it ends the
// program; while the command runs it ends the command only, and the program
// ends normally.
TEST(Interrupt, AtAPromptEndsTheProgram) {
  process_request request;
  request.program = ALAN_HESABI_PATH;
  request.stdin_kind = stream_kind::terminal;
  request.stdout_kind = stream_kind::terminal;
  request.input = "3,4,90\n";
  request.interrupt_when_seen = "Ikinci";
  request.timeout_seconds = 20;
  const process_result r = test_support::run_program(request);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, SIGINT);
}

TEST(Interrupt, DuringTheCommandEndsOnlyTheCommand) {
  process_request request;
  request.program = ALAN_HESABI_PATH;
  request.stdin_kind = stream_kind::file;
  // The command becomes sleep (exec) after saying it started: a shell that
  // is about to start a program when the signal comes may leave it running.
  request.input = "3,4,90\n2,3,60\necho started >&2; exec sleep 10\n";
  request.unset_environment = {"COMSPEC"};
  request.interrupt_when_seen = "started";
  request.timeout_seconds = 8;
  const process_result r = test_support::run_program(request);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "started\n");
  EXPECT_EQ(r.out, transcript::through_pause("6.000000", "2.598076") + transcript::crlf);
}

}  // namespace
