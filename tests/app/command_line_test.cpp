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

std::string answer_written_whole(command_line_request request) {
  fake_os os;
  EXPECT_EQ(app::answer_command_line(os, request), 0);
  return os.written(1);
}

TEST(CommandLineAnswer, ShortWritesAreContinuedUntilTheTextIsWhole) {
  for (const command_line_request request :
       {command_line_request::show_help, command_line_request::show_version}) {
    fake_os os;
    os.write_hook = [](int, const std::string& bytes) {
      return transfer_result{std::min<long>(7, static_cast<long>(bytes.size())),
                             transfer_error::none};
    };
    EXPECT_EQ(app::answer_command_line(os, request), 0);
    EXPECT_EQ(os.written(1), answer_written_whole(request));
    EXPECT_GT(os.write_log.size(), 1u);
  }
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
