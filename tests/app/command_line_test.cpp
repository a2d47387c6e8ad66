// Writing the answer to --help or --version: the whole text reaches standard
// output even when it is taken a few bytes at a time, and a refused or
// stalled write gives status 1 without another attempt at the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/support/fake_os.h"

namespace {

using app::command_line_request;
using platform::transfer_error;
using platform::transfer_result;
using test_support::fake_os;

// The whole text goes to standard output in one write; the e2e tests check
// the bytes of both texts.
TEST(CommandLineAnswer, TextIsHandedOverInOneWrite) {
  const struct {
    command_line_request request;
    std::string text_start;
  } rows[] = {{command_line_request::show_help, "Usage: alan_hesabi [--help | --version]\n"},
              {command_line_request::show_version, "alan_hesabi " ALAN_HESABI_VERSION "\n"}};
  for (const auto& row : rows) {
    fake_os os;
    EXPECT_EQ(app::answer_command_line(os, row.request), 0);
    ASSERT_EQ(os.write_log.size(), 1u);
    EXPECT_EQ(os.written(1).substr(0, row.text_start.size()), row.text_start);
  }
}

// The platform continues short writes itself; a count short of the text that
// still comes back is a failure, not a success with the text cut.
TEST(CommandLineAnswer, ShortCountEndsWithStatusOne) {
  fake_os os;
  os.write_hook = [](int, const std::string& bytes) {
    return transfer_result{static_cast<long>(bytes.size()) - 1, transfer_error::none};
  };
  EXPECT_EQ(app::answer_command_line(os, command_line_request::show_help), 1);
  EXPECT_EQ(os.write_log.size(), 1u);
}

TEST(CommandLineAnswer, FailedOrEmptyWriteEndsWithStatusOne) {
  for (const transfer_result refusal :
       {transfer_result{-1, transfer_error::ignored}, transfer_result{0, transfer_error::no_space},
        transfer_result{0, transfer_error::none}}) {
    fake_os os;
    os.write_hook = [refusal](int, const std::string&) { return refusal; };
    EXPECT_EQ(app::answer_command_line(os, command_line_request::show_help), 1);
    EXPECT_EQ(os.write_log.size(), 1u);
  }
}

TEST(CommandLineRequest, FirstExactOptionDecides) {
  struct row {
    std::vector<const char*> argv;
    command_line_request expected;
  };
  for (const row& r : std::vector<row>{
           {{"alan_hesabi"}, command_line_request::run_dialogue},
           {{"alan_hesabi", "--help"}, command_line_request::show_help},
           {{"alan_hesabi", "--version"}, command_line_request::show_version},
           {{"alan_hesabi", "-x", "--version", "--help"}, command_line_request::show_version},
           {{"alan_hesabi", "--helpx", "-h", "--Version"}, command_line_request::run_dialogue},
           // The program's own name is not an argument.
           {{"--help"}, command_line_request::run_dialogue},
       }) {
    EXPECT_EQ(app::read_command_line(static_cast<int>(r.argv.size()), r.argv.data()), r.expected)
        << r.argv.back();
  }
}

}  // namespace
