// Writing the answer to --help or --version: the whole text reaches standard
// output even when it is taken a few bytes at a time, and a refused or
// stalled write gives status 1 and a line on standard error, without another
// attempt at the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/support/fake_os.h"
#include "tests/support/row_name.h"

namespace {

using app::command_line_request;
using platform::transfer_error;
using platform::transfer_result;
using test_support::fake_os;

struct answer_case {
  const char* name;
  command_line_request request;
  std::string text_start;
};

class AnswerText : public testing::TestWithParam<answer_case> {};

// The whole text goes to standard output in one write; the e2e tests check
// the bytes of both texts.
TEST_P(AnswerText, IsHandedOverInOneWrite) {
  const answer_case& row = GetParam();
  fake_os os;
  EXPECT_EQ(app::answer_command_line(os, row.request), 0);
  ASSERT_EQ(os.write_log.size(), 1u);
  EXPECT_EQ(os.written(1).substr(0, row.text_start.size()), row.text_start);
}

INSTANTIATE_TEST_SUITE_P(CommandLineAnswer, AnswerText,
                         testing::Values(answer_case{"Help", command_line_request::show_help,
                                                     "Usage: alan_hesabi [--help | --version]\n"},
                                         answer_case{"Version", command_line_request::show_version,
                                                     "alan_hesabi " ALAN_HESABI_VERSION "\n"}),
                         test_support::row_name());

// The platform continues short writes itself; a count short of the text that
// still comes back is a failure, not a success with the text cut.
TEST(CommandLineAnswer, ShortCountEndsWithStatusOne) {
  fake_os os;
  os.write_hook = [](int descriptor, const std::string& bytes) {
    const long short_by = descriptor == 1 ? 1 : 0;
    return transfer_result{static_cast<long>(bytes.size()) - short_by, transfer_error::none};
  };
  EXPECT_EQ(app::answer_command_line(os, command_line_request::show_help), 1);
  EXPECT_EQ(os.written(2), "alan_hesabi: write error\n");
}

struct refusal_case {
  const char* name;
  transfer_result refusal;
  const char* reason;  // what the system says of the failure
  std::string said;    // on standard error
};

class RefusedAnswer : public testing::TestWithParam<refusal_case> {};

// One attempt at standard output, then one line on standard error, with the
// system's reason when the write failed and it gives one.
TEST_P(RefusedAnswer, EndsWithStatusOneAfterOneWriteAndSaysSo) {
  const refusal_case& row = GetParam();
  fake_os os;
  os.write_hook = [row](int descriptor, const std::string& bytes) {
    return descriptor == 1 ? row.refusal
                           : transfer_result{static_cast<long>(bytes.size()), transfer_error::none};
  };
  os.write_failure = row.reason;
  EXPECT_EQ(app::answer_command_line(os, command_line_request::show_help), 1);
  ASSERT_EQ(os.write_log.size(), 2u);
  EXPECT_EQ(os.write_log[0].first, 1);
  EXPECT_EQ(os.written(2), row.said);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineAnswer, RefusedAnswer,
    testing::Values(refusal_case{"Failed",
                                 {-1, transfer_error::ignored},
                                 "Broken pipe",
                                 "alan_hesabi: write error: Broken pipe\n"},
                    refusal_case{"NoSpace",
                                 {0, transfer_error::no_space},
                                 "No space left on device",
                                 "alan_hesabi: write error: No space left on device\n"},
                    refusal_case{"NoReasonGiven",
                                 {-1, transfer_error::write_failed},
                                 nullptr,
                                 "alan_hesabi: write error\n"},
                    // A count short of the text with no error: there is no reason to give.
                    refusal_case{"Empty",
                                 {0, transfer_error::none},
                                 "stale reason",
                                 "alan_hesabi: write error\n"}),
    test_support::row_name());

struct request_case {
  const char* name;
  std::vector<const char*> argv;
  command_line_request expected;
};

class FirstExactOption : public testing::TestWithParam<request_case> {};

TEST_P(FirstExactOption, Decides) {
  const request_case& r = GetParam();
  EXPECT_EQ(app::read_command_line(static_cast<int>(r.argv.size()), r.argv.data()), r.expected)
      << r.argv.back();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineRequest, FirstExactOption,
    testing::Values(
        request_case{"NoArgument", {"alan_hesabi"}, command_line_request::run_dialogue},
        request_case{"Help", {"alan_hesabi", "--help"}, command_line_request::show_help},
        request_case{"Version", {"alan_hesabi", "--version"}, command_line_request::show_version},
        request_case{"VersionBeforeHelp",
                     {"alan_hesabi", "-x", "--version", "--help"},
                     command_line_request::show_version},
        request_case{"InexactOptions",
                     {"alan_hesabi", "--helpx", "-h", "--Version"},
                     command_line_request::run_dialogue},
        // The program's own name is not an argument.
        request_case{"OptionAsProgramName", {"--help"}, command_line_request::run_dialogue}),
    test_support::row_name());

}  // namespace
