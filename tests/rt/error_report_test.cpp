// Run-time error reports: every report this system can show, byte for byte,
// its pieces, its exit status, and the line end the exit handler writes after it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "edit/error_numbers.h"
#include "rt/error_report.h"
#include "rt/message_table.h"
#include "rtio/console_unit.h"
#include "rtio/record_write.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"

namespace {

using platform::transfer_error;
using test_support::expected_message;
using test_support::expected_report;
using test_support::fake_os;
using test_support::report_context;

// One report to raise and the exact text expected on descriptor 2. It also serves as the parameter
// type of the table below, so a new report needs only a new row there.
struct report_case {
  int number;
  int context;
  std::string report;
};

// The case a program raises, chosen by the test before the run.
report_case current;
// Reads its number and context from current, because the run takes a function without arguments;
// current must therefore be set before the run starts. There is no return statement: the function
// relies on raise_runtime_error not coming back.
int raise_current() {
  rt::raise_runtime_error(current.number, current.context);
}

// The parameter is copied into current at the start of each case, so cases do not depend on the
// order in which they run.
class ErrorReport : public testing::TestWithParam<report_case> {};

TEST_P(ErrorReport, ExactBytesAndStatusOne) {
  current = GetParam();
  fake_os os;
  EXPECT_EQ(test_support::run_process(os, raise_current), 1);
  EXPECT_EQ(os.written(2), current.report);
  EXPECT_EQ(os.written(1), "");  // no record was written, so no line end is owed
}

constexpr int R = rt::context_read;
constexpr int W = rt::context_write;

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorReport,
    testing::Values(report_case{6100, R, expected_report(6100, report_context::read)},
                    report_case{6101, R, expected_report(6101, report_context::read)},
                    report_case{6102, R, expected_report(6102, report_context::read)},
                    report_case{6103, R, expected_report(6103, report_context::read)},
                    report_case{6104, R, expected_report(6104, report_context::read)},
                    report_case{6302, R, expected_report(6302, report_context::read)},
                    report_case{6303, R, expected_report(6303, report_context::read)},
                    report_case{6407, R, expected_report(6407, report_context::read)},
                    report_case{6421, W, expected_report(6421, report_context::write)},
                    report_case{6422, W, expected_report(6422, report_context::write)},
                    report_case{6500, R, expected_report(6500, report_context::read)},
                    report_case{6501, R, expected_report(6501, report_context::read)},
                    report_case{6501, W, expected_report(6501, report_context::write)},
                    report_case{6502, R, expected_report(6502, report_context::read)},
                    report_case{6503, R, expected_report(6503, report_context::read)},
                    report_case{6504, R, expected_report(6504, report_context::read)},
                    report_case{6700, rt::context_none,
                                expected_report(6700, report_context::none)}),
    [](const testing::TestParamInfo<report_case>& p) {
      // The number alone would not be unique, since 6501 is listed for both reading and writing,
      // and GoogleTest needs distinct names. The suffix gives 6501 and 6501Write.
      return std::to_string(p.param.number) + (p.param.context == W ? "Write" : "");
    });

// Checks how the report is cut up, not just its joined text: eight separate writes, in this order.
// Joining or splitting pieces would keep the bytes the same and still fail here.
TEST(ErrorReportPieces, EachPieceIsOneWrite) {
  // The report text stays empty because this test compares the pieces and never looks at it.
  current = {6501, R, ""};
  fake_os os;
  test_support::run_process(os, raise_current);
  std::vector<std::string> pieces;
  // The log holds writes to both descriptors in the order they were made, so it is filtered down
  // to descriptor 2 before comparing.
  for (const auto& [descriptor, bytes] : os.write_log) {
    if (descriptor == 2) pieces.push_back(bytes);
  }
  EXPECT_EQ(pieces, (std::vector<std::string>{
                        "\r\n", "run-time error ", "F6501", ": READ(", "CON", ")\r\n- ",
                        expected_message(6501, report_context::read), "\r\n"}));
}

TEST(ErrorReportPieces, ExitHandlerLineEndComesAfterTheReport) {
  fake_os os;
  // The return type is spelled out because the body has no return statement and would otherwise be
  // deduced as void.
  const int status = test_support::run_process(os, []() -> int {
    rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::output);
    // Four bytes go into the record, but only "row" is expected on descriptor 1: the leading blank
    // is not written out. The record's line end is not written with it either; it stays owed until
    // exit.
    std::memcpy(unit.buffer, " row", 4);
    rtio::end_output_record(unit, 4);
    rt::raise_runtime_error(6103, rt::context_read);
  });
  EXPECT_EQ(status, 1);
  // Fatal on purpose, since front and back on an empty log would be undefined.
  ASSERT_FALSE(os.write_log.empty());
  EXPECT_EQ(os.write_log.front(), (std::pair<int, std::string>{1, "row"}));
  // The owed line end must be the very last write of the run, after every piece of the report.
  // Checking written(1) alone could not show this, because it says nothing of the order between
  // the two descriptors.
  EXPECT_EQ(os.write_log.back(), (std::pair<int, std::string>{1, "\r\n"}));
  EXPECT_EQ(os.written(1), "row\r\n");
  EXPECT_EQ(os.written(2), expected_report(6103, report_context::read));
}

TEST(ErrorReportPieces, RefusedStandardErrorStillEndsWithStatusOne) {
  current = {6501, R, ""};
  fake_os os;
  // Fails each write to descriptor 2 with a count of -1 and accepts the others in full, so only
  // the report itself is lost. The exit status must not depend on whether the report could be
  // shown.
  os.write_hook = [](int descriptor, const std::string& bytes) -> platform::transfer_result {
    if (descriptor == 2) return {-1, transfer_error::ignored};
    return {static_cast<long>(bytes.size()), transfer_error::none};
  };
  EXPECT_EQ(test_support::run_process(os, raise_current), 1);
}

// The writer on its own, outside a process run.
class ReportWriter : public testing::Test {
 protected:
  // The error state is global to the test program. Without the reset on both sides, an exit flag
  // set by one test would still be set in the next and change whether the writer returns.
  void SetUp() override { rt::error_globals() = rt::error_state{}; }
  void TearDown() override { rt::error_globals() = rt::error_state{}; }
  fake_os os;
};

// With the exit flag set, the writer puts out the full report and then comes back to its caller
// instead of ending the process. The other writer tests build on this.
TEST_F(ReportWriter, ReturnsWhileTheExitFlagIsSet) {
  test_support::installed_os scope(os);
  rt::error_globals().exit_flag = true;
  const std::string message = expected_message(6501, report_context::read);
  rt::write_error_report(6501, message.c_str(), rt::context_read);  // no throw
  EXPECT_EQ(os.written(2), expected_report(6501, report_context::read));
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only.
struct writer_case {
  const char* name;
  int number;
  std::string message;
  int context;
  std::string report;
};

// Adds only the parameter interface, because the fixture already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class ReportWriterForms : public ReportWriter, public testing::WithParamInterface<writer_case> {};

TEST_P(ReportWriterForms, Bytes) {
  const writer_case& c = GetParam();
  test_support::installed_os scope(os);
  rt::error_globals().exit_flag = true;
  rt::write_error_report(c.number, c.message.c_str(), c.context);
  EXPECT_EQ(os.written(2), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReportWriterForms,
    testing::Values(writer_case{"EmptyMessageClosesTheContext", 6501, "", R,
                                "\r\nrun-time error F6501: READ(CON)\r\n\r\n"},
                    writer_case{"MathContext", 6104, expected_message(6104, report_context::math),
                                rt::context_math, expected_report(6104, report_context::math)},
                    writer_case{"NoStatement", 6700, expected_message(6700, report_context::none),
                                rt::context_none, expected_report(6700, report_context::none)},
                    writer_case{"FourDigitsWithLeadingZeroPart", 6096, "x", rt::context_none,
                                "\r\nrun-time error F6096\r\n- x\r\n"},
                    writer_case{"UnknownContextShownAsNoStatement", 6501, "m", 12,
                                "\r\nrun-time error F6501\r\n- m\r\n"},
                    // A number of more than four digits shows its last four.
                    writer_case{"FiveDigitsShowTheLastFour", 12345, "x", rt::context_none,
                                "\r\nrun-time error F2345\r\n- x\r\n"}),
    [](const testing::TestParamInfo<writer_case>& p) { return p.param.name; });

// A number without an entry gives a null pointer, not an empty string, so a caller has to test for
// it. The known number is compared by content, not by address.
TEST(MessageTable, UnknownNumberHasNoMessage) {
  EXPECT_EQ(rt::runtime_message(6999), nullptr);
  EXPECT_STREQ(rt::runtime_message(6422), expected_message(6422, report_context::write).c_str());
}

// The table, keyed by number, and the names the rest of the run-time raises
// by (edit/error_numbers.h, read as it stands) hold the same numbers: every
// name has its text and no text is left without a name, in ascending order
// as the table says.
TEST(MessageTable, HoldsExactlyTheNamedErrors) {
  std::ifstream header(TEST_SOURCE_DIR "/../edit/error_numbers.h");
  ASSERT_TRUE(header.is_open());
  // Each name is a line "inline constexpr int NAME = NUMBER;".
  const std::string opening = "inline constexpr int ";
  std::vector<int> names;
  for (std::string line; std::getline(header, line);) {
    if (line.rfind(opening, 0) != 0) continue;
    const std::size_t equals = line.find(" = ");
    ASSERT_NE(equals, std::string::npos) << line;
    names.push_back(std::stoi(line.substr(equals + 3)));
  }
  ASSERT_FALSE(names.empty());
  std::vector<int> table;
  for (int i = 0; i < rt::runtime_message_count; ++i) {
    table.push_back(rt::runtime_message_table[i].number);
  }
  EXPECT_EQ(table, names);
  // The names are used where the texts are looked up.
  EXPECT_STREQ(rt::runtime_message(error_number::end_of_file_encountered),
               "end of file encountered");
}

}  // namespace
