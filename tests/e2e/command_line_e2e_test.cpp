// The program's two options, --help and --version, end to end: the exact
// text on standard output, status 0, nothing on standard error and nothing of
// the dialogue, though standard input holds a whole dialogue's input. Every
// other argument is ignored and the dialogue runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/dialogue_transcript.h"
#include "tests/support/process_harness.h"
#include "tests/support/row_name.h"

namespace {

using test_support::process_request;
using test_support::process_result;
using test_support::run_program;
using test_support::stream_kind;

// Compared whole with the captured output, so a change to the program's help, down to a space or
// the blank lines, has to be made here too.
const std::string help_text =
    "Usage: alan_hesabi [--help | --version]\n"
    "Asks for two triangles, each given by two sides and the angle between them\n"
    "in degrees, prints both areas and ends with a pause; a reply of two or more\n"
    "characters is run as a command.\n"
    "The values and the reply are read from standard input; the dialogue is\n"
    "written to standard output and error reports to standard error.\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the name and version and exit\n"
    "Any other argument is ignored.\n"
    "\n"
    "Exit status: 0 after the pause, 1 after a run-time error report.\n"
    "\n"
    "Full documentation: man alan_hesabi\n";

const std::string version_text =
    std::string("alan_hesabi ") + ALAN_HESABI_VERSION + "\n" +
    "Copyright (C) 2026 The alan_hesabi developers\n"
    "License MIT: see the file LICENSE, installed as the copyright file of its\n"
    "documentation.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Two triangles and an empty reply at the pause, so a run that does reach the dialogue finishes
// without starting a command.
const std::string dialogue_input = "3,4,90\n2,3,60\n\n";

process_request with_arguments(std::vector<std::string> arguments,
                               stream_kind out = stream_kind::pipe) {
  process_request request;
  request.program = ALAN_HESABI_PATH;
  request.arguments = std::move(arguments);
  request.stdin_kind = stream_kind::file;
  request.stdout_kind = out;
  request.input = dialogue_input;
  // COMSPEC selects the interpreter for the pause's command; removing it keeps the tester's own
  // setting out of the run.
  request.unset_environment = {"COMSPEC"};
  return request;
}

struct option_case {
  const char* name;
  std::vector<std::string> arguments;
  // A reference, so it must name a string that outlives the table, as the two constants above do.
  // A temporary given here would be gone by the time the test body reads it.
  const std::string& out;
};

// googletest prints a parameter through this operator, so a failing row shows its name.
std::ostream& operator<<(std::ostream& out, const option_case& c) {
  return out << c.name;
}

class OptionAnswer : public testing::TestWithParam<option_case> {};

TEST_P(OptionAnswer, PrintsItsTextAndEndsWithoutTheDialogue) {
  const option_case& c = GetParam();
  for (const stream_kind out : {stream_kind::pipe, stream_kind::file}) {
    const process_result r = run_program(with_arguments(c.arguments, out));
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// The mixed rows fix the scan order: the first exact match from the left wins, and "x" and "-v"
// before it are passed over without ending the search.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionAnswer,
    testing::Values(option_case{"Help", {"--help"}, help_text},
                    option_case{"Version", {"--version"}, version_text},
                    option_case{"FirstOptionDecidesVersion", {"--version", "--help"}, version_text},
                    option_case{"FirstOptionDecidesHelp", {"--help", "--version"}, help_text},
                    option_case{"OptionAfterIgnoredArguments", {"x", "-v", "--help"}, help_text}),
    [](const testing::TestParamInfo<option_case>& row) { return std::string(row.param.name); });

// A text that cannot be written: status 1 and one line on standard error
// with the system's reason.
struct unwritable_case {
  const char* name;
  stream_kind out;
  std::string reason;
};

class UnwritableAnswer : public testing::TestWithParam<unwritable_case> {};

TEST_P(UnwritableAnswer, GivesStatusOneAndSaysWhy) {
  const unwritable_case& c = GetParam();
  if (c.out == stream_kind::closed && std::getenv("ALAN_TEST_WRAPPER") != nullptr) {
    GTEST_SKIP() << "a wrapper such as valgrind may open a file of its own as descriptor 1";
  }
  for (const char* option : {"--help", "--version"}) {
    const process_result r = run_program(with_arguments({option}, c.out));
    EXPECT_EQ(r.status, 1) << option;
    EXPECT_EQ(r.err, "alan_hesabi: write error: " + c.reason + "\n") << option;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnwritableAnswer,
    testing::Values(unwritable_case{"DeviceFull", stream_kind::dev_full, "No space left on device"},
                    unwritable_case{"Closed", stream_kind::closed, "Bad file descriptor"}),
    [](const testing::TestParamInfo<unwritable_case>& row) { return std::string(row.param.name); });

// Unlike the dialogue's records and the reports, whose lines end with CR LF,
// the two texts end their lines with LF alone.
TEST(OptionAnswer, LinesEndWithLineFeedAlone) {
  for (const char* option : {"--help", "--version"}) {
    const process_result r = run_program(with_arguments({option}));
    // An assertion that stops the test, since back() on an empty string is undefined.
    ASSERT_FALSE(r.out.empty()) << option;
    EXPECT_EQ(r.out.back(), '\n') << option;
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << option;
  }
}

struct ignored_case {
  const char* name;
  std::vector<std::string> arguments;
};

class IgnoredArguments : public testing::TestWithParam<ignored_case> {};

// Arguments that are not exactly one of the two options change nothing.
TEST_P(IgnoredArguments, DialogueRunsAsWithoutArguments) {
  const process_result r = run_program(with_arguments(GetParam().arguments));
  // Half of 3 * 4 * sin 90 is 6, and half of 2 * 3 * sin 60 is 2.598076. Whole equality also shows
  // that no option text was printed around the dialogue.
  EXPECT_EQ(r.out, transcript::normal_run("6.000000", "2.598076"));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Several rows are near misses that a looser comparison would accept: "--help=x" by prefix,
// "--HELP" without regard to case, "--versio" as an abbreviation.
INSTANTIATE_TEST_SUITE_P(
    Table, IgnoredArguments,
    testing::Values(ignored_case{"ShortHelp", {"-h"}}, ignored_case{"ShortVersion", {"-V"}},
                    ignored_case{"HelpWithValue", {"--help=x"}},
                    ignored_case{"HelpInCapitals", {"--HELP"}},
                    ignored_case{"VersionCut", {"--versio"}}, ignored_case{"BareHelp", {"help"}},
                    ignored_case{"DoubleDash", {"--"}}, ignored_case{"TwoWords", {"a", "b"}}),
    test_support::row_name());

}  // namespace
