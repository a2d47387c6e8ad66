// The closing pause against the fake platform: the owed line end, the
// message, how the reply is read at a terminal and from a file, trimming, the
// two-character rule, and the errors of a redirected reply.
#include "rtio/pause.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rtio/list_write.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"
#include "tests/support/row_name.h"

namespace {

using platform::descriptor_kind;
using platform::transfer_error;
using test_support::expected_report;
using test_support::fake_os;
using test_support::report_context;

constexpr char message[] = "Programi sonlandirmak icin enter a basiniz.";
constexpr char row[] = "last row";

// One output record, so that a line end is owed, then the pause.
int row_then_pause() {
  rtio::begin_list_write(rtio::default_unit);
  rtio::write_text_item(row, static_cast<std::int32_t>(sizeof row - 1));
  rtio::end_list_write();
  rtio::pause_statement(static_cast<int>(sizeof message - 1), message);
  return 0;
}

// The bytes standard output receives around a pause that returns: the row,
// the owed CR LF written by the pause, the message and its CR LF, and the
// CR LF of the exit handler (the owed flag stays set through the pause).
const std::string normal_output = std::string(row) + "\r\n" + message + "\r\n" + "\r\n";

std::vector<std::string> started_argv(const fake_os& fake) {
  if (fake.spawns.empty()) return {};
  return fake.spawns.front().argv;
}

struct reply_case {
  const char* name;
  std::vector<fake_os::read_step> input;  // what the reads of standard input return
  std::optional<std::string> command;     // the reply run, if any
};

std::ostream& operator<<(std::ostream& out, const reply_case& c) {
  return out << c.name;
}
std::string case_name(const testing::TestParamInfo<reply_case>& row_info) {
  return row_info.param.name;
}

const std::string long_reply = "echo " + std::string(195, 'a');  // 200 characters
const std::string reply_127 = "echo " + std::string(122, 'b');   // 127 characters

class TerminalReply : public testing::TestWithParam<reply_case> {};

TEST_P(TerminalReply, ReadsOneLine) {
  const reply_case& c = GetParam();
  fake_os fake;  // all three descriptors are character devices
  fake.input.assign(c.input.begin(), c.input.end());
  const int status = test_support::run_process(fake, row_then_pause);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fake.written(1), normal_output);
  EXPECT_EQ(fake.written(2), "");
  EXPECT_TRUE(fake.input.empty()) << "the reply's whole line is read";
  if (c.command) {
    EXPECT_EQ(started_argv(fake), (std::vector<std::string>{"/bin/sh", "-c", *c.command}));
  } else {
    EXPECT_TRUE(fake.spawns.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalReply,
    testing::Values(
        reply_case{"EnterAlone", {{"\n"}}, {}},
        reply_case{"BlanksAndTabsOnly", {{" \t  \t\n"}}, {}},
        reply_case{"OneCharacterNotRun", {{"x\n"}}, {}},
        reply_case{"OneCharacterAfterTrimNotRun", {{"x \t\n"}}, {}},
        reply_case{"TwoCharactersRun", {{"ab\n"}}, "ab"},
        reply_case{"TrailingBlanksDropped", {{"dir  \n"}}, "dir"},
        reply_case{"LeadingBlanksKept", {{"  dir\n"}}, "  dir"},
        reply_case{"CrLfLineEnd", {{"dir\r\n"}}, "dir"},
        reply_case{"LongLineGivesFirst126", {{long_reply + "\n"}}, long_reply.substr(0, 126)},
        reply_case{"LineOf127GivesFirst126", {{reply_127 + "\n"}}, reply_127.substr(0, 126)},
        reply_case{"ControlZNotRun", {{"\x1a\n"}}, {}},
        reply_case{"TextEndedByEndOfFileKey", {{"ab"}}, "ab"},
        reply_case{"EndOfInput", {{"", transfer_error::end_of_input}}, {}},
        reply_case{"ReadFailure", {{"", transfer_error::read_failed}}, {}}),
    case_name);

// A terminal line longer than the reply's buffer: its rest is read and
// dropped up to its line end, and a line typed after it stays unread. With
// line input on, a read that returns less than asked and no LF has ended the
// line (the end key instead of Enter); with it off, keys are read one at a
// time.
struct long_reply_case {
  const char* name;
  std::vector<std::string> typed;
  platform::terminal_input mode;
};

class TerminalLongReply : public testing::TestWithParam<long_reply_case> {};

TEST_P(TerminalLongReply, RestDroppedLaterLineKept) {
  const long_reply_case& c = GetParam();
  fake_os fake;
  fake.type_lines(c.typed);
  fake.type_lines({"typed ahead\n"});
  fake.terminal_hook = [&c](int) { return c.mode; };
  EXPECT_EQ(test_support::run_process(fake, row_then_pause), 0);
  EXPECT_EQ(started_argv(fake),
            (std::vector<std::string>{"/bin/sh", "-c", long_reply.substr(0, 126)}));
  ASSERT_EQ(fake.input.size(), 1u);
  EXPECT_EQ(fake.input.front().bytes, "typed ahead\n");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TerminalLongReply,
    testing::Values(
        long_reply_case{"LineEnd",
                        {long_reply.substr(0, 128), long_reply.substr(128) + "\n"},
                        platform::terminal_input::lines},
        long_reply_case{"EndKey",
                        {long_reply.substr(0, 128), long_reply.substr(128)},
                        platform::terminal_input::lines},
        long_reply_case{"EndKeyAtAFullRead",
                        {long_reply.substr(0, 128), std::string(132, 'c'), "dd"},
                        platform::terminal_input::lines},
        long_reply_case{"KeysAsTyped", {long_reply + "\n"}, platform::terminal_input::keys},
        long_reply_case{"KeysEndedByCr", {long_reply + "\r"}, platform::terminal_input::keys}),
    [](const testing::TestParamInfo<long_reply_case>& p) { return std::string(p.param.name); });

class RedirectedReply : public testing::TestWithParam<reply_case> {};

TEST_P(RedirectedReply, ReadsThroughTheInputRecord) {
  const reply_case& c = GetParam();
  for (const descriptor_kind kind : {descriptor_kind::file, descriptor_kind::pipe}) {
    fake_os fake;
    fake.kinds[0] = kind;
    fake.input.assign(c.input.begin(), c.input.end());
    const int status = test_support::run_process(fake, row_then_pause);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fake.written(1), normal_output);
    EXPECT_EQ(fake.written(2), "");
    if (c.command) {
      EXPECT_EQ(started_argv(fake), (std::vector<std::string>{"/bin/sh", "-c", *c.command}));
    } else {
      EXPECT_TRUE(fake.spawns.empty());
    }
  }
}

const std::string long_line = "echo " + std::string(295, 'c');  // spans three refills

INSTANTIATE_TEST_SUITE_P(
    Table, RedirectedReply,
    testing::Values(
        reply_case{"EmptyLine", {{"\n"}}, {}}, reply_case{"EmptyCrLfLine", {{"\r\n"}}, {}},
        reply_case{"BlanksOnly", {{"   \t\n"}}, {}}, reply_case{"OneCharacter", {{"x\n"}}, {}},
        reply_case{"LfEnds", {{"ab\nnext line\n"}}, "ab"},
        reply_case{"CrLfEnds", {{"ab\r\nnext\r\n"}}, "ab"},
        reply_case{"CrAloneEnds", {{"ab\rX"}}, "ab"},
        reply_case{"LastLineWithoutLineEnd", {{"ab"}}, "ab"},
        reply_case{"TrimmedLeadingKept", {{"  dir \t \r\n"}}, "  dir"},
        reply_case{"LineOf127Kept", {{reply_127 + "\n"}}, reply_127},
        reply_case{
            "LongerLineKeepsFirst127", {{long_line + "\nrest\n"}}, long_line.substr(0, 127)}),
    case_name);

// With the reply redirected and the input at its end, the pause's read fails
// with the context of the last statement, the output statement.
struct input_error_case {
  const char* name;
  std::vector<fake_os::read_step> input;
  std::string report;
};

class RedirectedInputError : public testing::TestWithParam<input_error_case> {};

TEST_P(RedirectedInputError, CarriesTheWriteContext) {
  const input_error_case& r = GetParam();
  fake_os fake;
  fake.kinds[0] = descriptor_kind::file;
  fake.input.assign(r.input.begin(), r.input.end());
  EXPECT_EQ(test_support::run_process(fake, row_then_pause), 1);
  EXPECT_EQ(fake.written(2), r.report);
  // The message was shown; the owed line end follows at exit.
  EXPECT_EQ(fake.written(1), normal_output);
  EXPECT_TRUE(fake.spawns.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pause, RedirectedInputError,
    testing::Values(input_error_case{"EndOfFile", {}, expected_report(6501, report_context::write)},
                    input_error_case{"ReadFailure",
                                     {{"", transfer_error::read_failed}},
                                     expected_report(6500, report_context::write)}),
    test_support::row_name());

int pause_without_message() {
  rtio::pause_statement(0, nullptr);
  return 0;
}

// Nothing owed before the pause: no line end in front of the message, and
// none at exit. Without a message the default one is shown.
TEST(Pause, DefaultMessageAndNothingOwed) {
  fake_os fake;
  fake.type_lines({"\n"});
  EXPECT_EQ(test_support::run_process(fake, pause_without_message), 0);
  EXPECT_EQ(fake.written(1),
            "Pause - Please enter a blank line (to continue) or a DOS command.\r\n");
}

// The message and its line end go out in one write, after the owed line end.
TEST(Pause, MessageInOneWrite) {
  fake_os fake;
  fake.type_lines({"\n"});
  EXPECT_EQ(test_support::run_process(fake, row_then_pause), 0);
  std::vector<std::string> writes;
  for (const auto& [descriptor, bytes] : fake.write_log) {
    if (descriptor == 1) writes.push_back(bytes);
  }
  EXPECT_EQ(writes, (std::vector<std::string>{row, "\r\n", std::string(message) + "\r\n", "\r\n"}));
}

// The message is copied on the stack with its CR LF: 128 characters fit and
// go out in one write; one more is refused with 6700 after the owed line end,
// and no reply is read.
std::string long_message;
int pause_with_long_message() {
  rtio::pause_statement(static_cast<int>(long_message.size()), long_message.data());
  return 0;
}

TEST(Pause, MessageOfTheCopysRoomInOneWrite) {
  long_message = std::string(128, 'm');
  fake_os fake;
  fake.type_lines({"\n"});
  EXPECT_EQ(test_support::run_process(fake, pause_with_long_message), 0);
  ASSERT_FALSE(fake.write_log.empty());
  EXPECT_EQ(fake.write_log.front().second, long_message + "\r\n");
}

TEST(Pause, MessageBeyondTheCopysRoomIsRefused) {
  long_message = std::string(129, 'm');
  fake_os fake;
  fake.type_lines({"echo hi\n"});
  EXPECT_EQ(test_support::run_process(fake, pause_with_long_message), 1);
  EXPECT_EQ(fake.written(1), "");
  EXPECT_EQ(fake.written(2), expected_report(6700, report_context::none));
  EXPECT_TRUE(fake.spawns.empty());
}

struct refusal {
  const char* name;
  std::string refused;  // the write of standard output that is refused
  platform::transfer_result result;
  std::string report;
};

class RefusedMessage : public testing::TestWithParam<refusal> {};

// The pause's writes are checked as records are: a refused line end in front
// of the message, the message itself, or the exit's line end after it, ends
// the run with the report of the refusal instead of status 0; no reply is
// read after a refused message.
TEST_P(RefusedMessage, IsReported) {
  const refusal& r = GetParam();
  fake_os fake;
  fake.type_lines({"echo hi\n"});
  fake.write_hook = [&r](int descriptor, const std::string& bytes) -> platform::transfer_result {
    if (descriptor == 1 && bytes == r.refused) return r.result;
    return {static_cast<long>(bytes.size()), transfer_error::none};
  };
  EXPECT_EQ(test_support::run_process(fake, row_then_pause), 1);
  EXPECT_EQ(fake.written(2), r.report);
  EXPECT_TRUE(fake.spawns.empty());
}

const std::string message_line = std::string(message) + "\r\n";
const std::string no_space = expected_report(6422, report_context::write);
const std::string read_only = expected_report(6421, report_context::write);

INSTANTIATE_TEST_SUITE_P(
    Pause, RefusedMessage,
    testing::Values(
        refusal{"MessageNoRoom", message_line, {-1, transfer_error::no_space}, no_space},
        refusal{"MessageNothingTaken", message_line, {0, transfer_error::no_space}, no_space},
        refusal{"MessageRefused", message_line, {-1, transfer_error::read_only}, read_only},
        refusal{"MessageFailed", message_line, {-1, transfer_error::write_failed}, read_only}),
    test_support::row_name());

// The line end in front of the message and the one at exit are checked too:
// the n-th write of standard output refused (the row, its owed line end, the
// message, the exit's line end).
TEST(Pause, RefusedLineEndsAreReported) {
  for (const int refused : {2, 4}) {
    fake_os fake;
    fake.type_lines({"\n"});
    int writes = 0;
    fake.write_hook = [&](int descriptor, const std::string& bytes) -> platform::transfer_result {
      if (descriptor == 1 && ++writes == refused) return {-1, transfer_error::no_space};
      return {static_cast<long>(bytes.size()), transfer_error::none};
    };
    EXPECT_EQ(test_support::run_process(fake, row_then_pause), 1) << refused;
    EXPECT_EQ(fake.written(2), expected_report(6422, report_context::write)) << refused;
  }
}

// Whatever the command does, or when no interpreter starts, the program ends
// normally.
TEST(Pause, CommandOutcomeIgnored) {
  const platform::spawn_result outcomes[] = {{5, platform::spawn_error::none},
                                             {-1, platform::spawn_error::not_found},
                                             {-1, platform::spawn_error::other}};
  for (const platform::spawn_result outcome : outcomes) {
    fake_os fake;
    fake.type_lines({"false\n"});
    fake.spawn_hook = [outcome](const fake_os::spawn_call&) { return outcome; };
    EXPECT_EQ(test_support::run_process(fake, row_then_pause), 0);
    EXPECT_EQ(fake.written(1), normal_output);
    EXPECT_EQ(fake.written(2), "");
    EXPECT_EQ(fake.spawns.size(), 1u);
  }
}

}  // namespace
