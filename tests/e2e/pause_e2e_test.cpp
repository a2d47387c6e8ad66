// The closing pause of the built program: the reply read from a file or a
// pipe, and the command it runs through /bin/sh -c or the COMSPEC program.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/dialogue_transcript.h"
#include "tests/support/process_harness.h"
#include "tests/support/row_name.h"

namespace {

using test_support::process_request;
using test_support::process_result;
using test_support::stream_kind;

const std::string two_triangles = "3,4,90\n2,3,60\n";
const std::string shown = transcript::through_pause("6.000000", "2.598076");
const std::string recorder = std::string(TEST_SOURCE_DIR) + "/e2e/data/record_arguments.sh";

struct pause_case {
  const char* name;
  std::string reply_line;                          // the third line of input
  std::map<std::string, std::string> environment;  // set for the run
  std::string command_output;                      // what the command writes, before exit's CR LF
  std::string err;
};

std::ostream& operator<<(std::ostream& out, const pause_case& c) {
  return out << c.name;
}
std::string case_name(const testing::TestParamInfo<pause_case>& row) {
  return row.param.name;
}

class PauseReply : public testing::TestWithParam<pause_case> {};

TEST_P(PauseReply, RunsOrNot) {
  const pause_case& c = GetParam();
  for (const stream_kind in : {stream_kind::file, stream_kind::pipe}) {
    process_request request;
    request.program = ALAN_HESABI_PATH;
    request.stdin_kind = in;
    request.stdout_kind = stream_kind::pipe;
    request.stderr_kind = stream_kind::pipe;
    request.input = two_triangles + c.reply_line;
    request.set_environment = c.environment;
    if (!c.environment.count("COMSPEC")) request.unset_environment = {"COMSPEC"};
    const process_result r = test_support::run_program(request);
    const char* where = in == stream_kind::file ? "file" : "pipe";
    EXPECT_EQ(r.out, shown + c.command_output + "\r\n") << where;
    EXPECT_EQ(r.err, c.err) << where;
    EXPECT_EQ(r.status, 0) << where;
  }
}

const std::map<std::string, std::string> no_environment;
const std::map<std::string, std::string> comspec_recorder = {{"COMSPEC", recorder}};

INSTANTIATE_TEST_SUITE_P(
    Table, PauseReply,
    testing::Values(
        pause_case{"EnterAlone", "\n", no_environment, "", ""},
        pause_case{"BlanksAndTabsOnly", "  \t \n", no_environment, "", ""},
        pause_case{"OneCharacterNotRun", "x\n", no_environment, "", ""},
        pause_case{"CommandRuns", "echo hi\n", no_environment, "hi\n", ""},
        pause_case{"LastLineWithoutLineEnd", "echo hi", no_environment, "hi\n", ""},
        pause_case{"FailingCommandIgnored", "exit 3\n", no_environment, "", ""},
        pause_case{"CommandOnStandardError", "echo oops >&2\n", no_environment, "", "oops\n"},
        pause_case{"ComspecGetsSlashCAndTheReply", "echo hi\n", comspec_recorder, "[/c][echo hi]\n",
                   ""},
        pause_case{"TrailingBlanksDroppedLeadingKept", "   two words \t \n", comspec_recorder,
                   "[/c][   two words]\n", ""},
        pause_case{"LongLineKeepsFirst127",
                   "echo " + std::string(122, 'a') + std::string(80, 'b') + "\n", no_environment,
                   std::string(122, 'a') + "\n", ""},
        pause_case{"ComspecMissingUsesShell",
                   "echo hi\n",
                   {{"COMSPEC", "/nonexistent/interpreter"}},
                   "hi\n",
                   ""},
        pause_case{"ComspecDirectoryUsesShell", "echo hi\n", {{"COMSPEC", "/"}}, "hi\n", ""}),
    case_name);

// The command writes to the program's own standard output and error.
TEST(PauseCommand, InheritsStandardDescriptors) {
  process_request request;
  request.program = ALAN_HESABI_PATH;
  request.stdin_kind = stream_kind::file;
  request.stdout_kind = stream_kind::file;
  request.stderr_kind = stream_kind::pipe;
  request.input = two_triangles + "echo out; echo err >&2\n";
  request.unset_environment = {"COMSPEC"};
  const process_result r = test_support::run_program(request);
  EXPECT_EQ(r.out, shown + "out\n\r\n");
  EXPECT_EQ(r.err, "err\n");
  EXPECT_EQ(r.status, 0);
}

struct terminal_reply {
  const char* name;
  std::string reply;
  std::string command_output;
};

class TerminalPause : public testing::TestWithParam<terminal_reply> {};

// At a terminal: one read of up to 128 bytes; a longer line gives its first
// 126 characters and the rest is not read.
TEST_P(TerminalPause, Replies) {
  const terminal_reply& r = GetParam();
  process_request request;
  request.program = ALAN_HESABI_PATH;
  request.stdin_kind = stream_kind::terminal;
  request.stdout_kind = stream_kind::terminal;
  request.stderr_kind = stream_kind::pipe;
  request.input = two_triangles + r.reply;
  request.unset_environment = {"COMSPEC"};
  const process_result result = test_support::run_program(request);
  EXPECT_EQ(result.out, shown + r.command_output + "\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalPause,
    testing::Values(terminal_reply{"EnterAlone", "\n", ""},
                    terminal_reply{"OneCharacter", "x\n", ""},
                    terminal_reply{"CommandRuns", "echo hi\n", "hi\n"},
                    terminal_reply{"TrailingBlanksDropped", "echo hi   \n", "hi\n"},
                    terminal_reply{"LongLineGivesFirst126",
                                   "echo " + std::string(121, 'a') + std::string(74, 'b') + "\n",
                                   std::string(121, 'a') + "\n"},
                    terminal_reply{"FailingCommandIgnored", "exit 5\n", ""}),
    test_support::row_name());

}  // namespace
