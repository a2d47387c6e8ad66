// The whole dialogue on the fake platform, at a terminal and redirected: the
// bytes on standard output and standard error, the exit status, null values
// keeping zero, and where an overflowing area ends the run.
#include "app/dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/dialogue_transcript.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"
#include "tests/support/row_name.h"

namespace {

using platform::descriptor_kind;
using test_support::expected_report;
using test_support::fake_os;
using test_support::report_context;

enum class mode { terminal, file, pipe };
const mode all_modes[] = {mode::terminal, mode::file, mode::pipe};

const char* mode_name(mode m) {
  switch (m) {
    case mode::terminal:
      return "terminal";
    case mode::file:
      return "file";
    case mode::pipe:
      return "pipe";
  }
  return "?";
}

// Standard input as the mode delivers it: one read per typed line, or the
// lines as one stream.
void feed(fake_os& fake, mode m, const std::vector<std::string>& typed) {
  if (m == mode::terminal) {
    for (const std::string& line : typed) fake.type_lines({line + "\n"});
    return;
  }
  fake.kinds[0] = m == mode::file ? descriptor_kind::file : descriptor_kind::pipe;
  fake.kinds[1] = fake.kinds[0];
  std::string all;
  for (const std::string& line : typed) all += line + "\n";
  fake.feed_file(all);
}

const std::string overflow_report = expected_report(6104, report_context::math);

struct run_case {
  const char* name;
  std::vector<std::string> typed;
  std::string out;
  std::string err;
  int status;
};

std::ostream& operator<<(std::ostream& out, const run_case& c) {
  return out << c.name;
}

// Each row is run in every mode, named as NormalRun_pipe.
class Dialogue : public testing::TestWithParam<std::tuple<run_case, mode>> {};

std::string case_name(const testing::TestParamInfo<std::tuple<run_case, mode>>& row) {
  return std::string(std::get<0>(row.param).name) + "_" + mode_name(std::get<1>(row.param));
}

TEST_P(Dialogue, Transcript) {
  const auto& [c, m] = GetParam();
  fake_os fake;
  feed(fake, m, c.typed);
  EXPECT_EQ(test_support::run_process(fake, app::alan_hesabi), c.status);
  EXPECT_EQ(fake.written(1), c.out);
  EXPECT_EQ(fake.written(2), c.err);
  EXPECT_TRUE(fake.spawns.empty());
}

using transcript::normal_run;

const run_case run_cases[] = {
    run_case{"NormalRun", {"3,4,90", "2,3,60", ""}, normal_run("6.000000", "2.598076"), "", 0},
    run_case{"OneEightyDegrees",
             {"2 3 180", "5 6 30", ""},
             normal_run("-2.622683E-07", "7.500000"),
             "",
             0},
    run_case{
        "ZeroDegrees", {"2 3 0", "2 3 0", ""}, normal_run("0.000000E+00", "0.000000E+00"), "", 0},
    run_case{"ValuesOverTwoLines",
             {"3,4", "90", "5", "6", "30", ""},
             normal_run("6.000000", "7.500000"),
             "",
             0},
    // A null value and the items after a slash keep their zero start.
    run_case{"NullValueKeepsZero",
             {"3,,90", "2,3,60", ""},
             normal_run("0.000000E+00", "2.598076"),
             "",
             0},
    run_case{"RepeatedNullsAfterBlankThenComma",
             {"3 2*,90", "2,3,60", ""},
             normal_run("0.000000E+00", "2.598076"),
             "",
             0},
    run_case{
        "SlashLeavesZeros", {"3,4,90", "/", ""}, normal_run("6.000000", "0.000000E+00"), "", 0},
    run_case{"FirstAreaOverflows",
             {"3E19 3E19 90", "3 4 90", ""},
             transcript::up_to_second_read(),
             overflow_report,
             1},
    run_case{"SecondAreaOverflows",
             {"3 4 90", "3E19 3E19 90", ""},
             transcript::up_to_results(),
             overflow_report,
             1},
    run_case{"LargeAreaInRange",
             {"2E19 2E19 90", "1E-30 1E-30 90", ""},
             normal_run("2.000000E+38", "0.000000E+00"),
             "",
             0}};

INSTANTIATE_TEST_SUITE_P(Table, Dialogue,
                         testing::Combine(testing::ValuesIn(run_cases),
                                          testing::ValuesIn(all_modes)),
                         case_name);

class DialogueMode : public testing::TestWithParam<mode> {};

// At a terminal the last prompt's line end is written before the program
// waits for the values; redirected it waits for the next output.
TEST_P(DialogueMode, PromptLineEndBeforeTheFirstRead) {
  const mode m = GetParam();
  fake_os fake;
  feed(fake, m, {"3,4,90", "2,3,60", ""});
  std::string before_first_read;
  fake.write_hook = [&fake, &before_first_read](int descriptor, const std::string& bytes) {
    if (descriptor == 1 && fake.reads == 0) before_first_read += bytes;
    return platform::transfer_result{static_cast<long>(bytes.size()),
                                     platform::transfer_error::none};
  };
  EXPECT_EQ(test_support::run_process(fake, app::alan_hesabi), 0);
  std::string expected = transcript::up_to_first_read();
  if (m != mode::terminal) expected.resize(expected.size() - 2);
  EXPECT_EQ(before_first_read, expected) << mode_name(m);
}

// The reply typed after the two triangles is run through the interpreter.
TEST_P(DialogueMode, ReplyRunsAsCommand) {
  const mode m = GetParam();
  fake_os fake;
  feed(fake, m, {"3,4,90", "2,3,60", "echo hi  "});
  EXPECT_EQ(test_support::run_process(fake, app::alan_hesabi), 0);
  EXPECT_EQ(fake.written(1), normal_run("6.000000", "2.598076")) << mode_name(m);
  ASSERT_EQ(fake.spawns.size(), 1u) << mode_name(m);
  EXPECT_EQ(fake.spawns[0].argv, (std::vector<std::string>{"/bin/sh", "-c", "echo hi"}));
}

INSTANTIATE_TEST_SUITE_P(Dialogue, DialogueMode, testing::ValuesIn(all_modes),
                         [](const testing::TestParamInfo<mode>& row) {
                           return std::string(mode_name(row.param));
                         });

// A record that standard output cannot take ends the dialogue with the report
// of its kind: no room (a full device, a used-up quota, the file-size limit)
// is F6422, any other failure (an I/O error) F6421, like a refusal.
struct write_failure_case {
  const char* name;
  platform::transfer_error error;
  std::string report;
};

class FailedRecordWrite : public testing::TestWithParam<write_failure_case> {};

TEST_P(FailedRecordWrite, ReportedByKind) {
  const write_failure_case& r = GetParam();
  const std::string first_row = std::string(transcript::banner[0]) + transcript::crlf;
  fake_os fake;
  feed(fake, mode::file, {"3,4,90", "2,3,60", ""});
  fake.write_hook = [&](int descriptor, const std::string& bytes) {
    // The second banner row fails; its owed line end in front is taken.
    if (descriptor == 1 && fake.written(1).size() >= first_row.size()) {
      return platform::transfer_result{-1, r.error};
    }
    return platform::transfer_result{static_cast<long>(bytes.size()),
                                     platform::transfer_error::none};
  };
  EXPECT_EQ(test_support::run_process(fake, app::alan_hesabi), 1);
  EXPECT_EQ(fake.written(1), first_row);
  EXPECT_EQ(fake.written(2), r.report);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogue, FailedRecordWrite,
    testing::Values(write_failure_case{"NoSpace", platform::transfer_error::no_space,
                                       expected_report(6422, report_context::write)},
                    write_failure_case{"WriteFailed", platform::transfer_error::write_failed,
                                       expected_report(6421, report_context::write)}),
    test_support::row_name());

}  // namespace
