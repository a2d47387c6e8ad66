// Run-time error reports: every report this system can show, byte for byte,
// its pieces, its exit status, and the line end the exit handler writes after it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "rt/error_report.h"
#include "rtio/console_unit.h"
#include "rtio/record_transport.h"
#include "tests/support/fake_os.h"

namespace {

using platform::transfer_error;
using test_support::fake_os;

struct report_case {
  int number;
  int context;
  const char* report;
};

// The case a program raises, chosen by the test before the run.
report_case current;
int raise_current() {
  rt::raise_runtime_error(current.number, current.context);
}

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
    testing::Values(
        report_case{6100, R,
                    "\r\nrun-time error F6100: READ(CON)\r\n- INTEGER overflow on input\r\n"},
        report_case{6101, R, "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"},
        report_case{6102, R,
                    "\r\nrun-time error F6102: READ(CON)\r\n- REAL indefinite ( uninitialized or "
                    "previous error )\r\n"},
        report_case{6103, R, "\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n"},
        report_case{6104, R, "\r\nrun-time error F6104: READ(CON)\r\n- REAL math overflow\r\n"},
        report_case{6302, R,
                    "\r\nrun-time error F6302: READ(CON)\r\n- multiple radix specifiers\r\n"},
        report_case{6303, R,
                    "\r\nrun-time error F6303: READ(CON)\r\n- illegal radix specifier\r\n"},
        report_case{6407, R,
                    "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n"},
        report_case{6421, W,
                    "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked against "
                    "writing\r\n"},
        report_case{6422, W,
                    "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n"},
        report_case{6500, R,
                    "\r\nrun-time error F6500: READ(CON)\r\n- file not open for reading or file "
                    "locked\r\n"},
        report_case{6501, R,
                    "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n"},
        report_case{6501, W,
                    "\r\nrun-time error F6501: WRITE(CON)\r\n- end of file encountered\r\n"},
        report_case{6502, R,
                    "\r\nrun-time error F6502: READ(CON)\r\n- positive integer expected in repeat "
                    "field\r\n"},
        report_case{6503, R, "\r\nrun-time error F6503: READ(CON)\r\n- multiple repeat field\r\n"},
        report_case{6504, R,
                    "\r\nrun-time error F6504: READ(CON)\r\n- invalid number in input\r\n"},
        report_case{6700, rt::context_none,
                    "\r\nrun-time error F6700\r\n- heap space limit exceeded\r\n"}),
    [](const testing::TestParamInfo<report_case>& p) {
      return std::to_string(p.param.number) + (p.param.context == W ? "Write" : "");
    });

TEST(ErrorReportPieces, EachPieceIsOneWrite) {
  current = {6501, R, ""};
  fake_os os;
  test_support::run_process(os, raise_current);
  std::vector<std::string> pieces;
  for (const auto& [fd, bytes] : os.write_log) {
    if (fd == 2) pieces.push_back(bytes);
  }
  EXPECT_EQ(pieces, (std::vector<std::string>{"\r\n", "run-time error ", "F6501", ": READ(", "CON",
                                              ")\r\n- ", "end of file encountered", "\r\n"}));
}

TEST(ErrorReportPieces, ExitHandlerLineEndComesAfterTheReport) {
  fake_os os;
  const int status = test_support::run_process(os, []() -> int {
    rtio::unit_record& unit = rtio::select_console_unit(rtio::direction::output);
    std::memcpy(unit.buffer, " row", 4);
    rtio::end_output_record(unit, 4);
    rt::raise_runtime_error(6103, rt::context_read);
  });
  EXPECT_EQ(status, 1);
  ASSERT_FALSE(os.write_log.empty());
  EXPECT_EQ(os.write_log.front(), (std::pair<int, std::string>{1, "row"}));
  EXPECT_EQ(os.write_log.back(), (std::pair<int, std::string>{1, "\r\n"}));
  EXPECT_EQ(os.written(1), "row\r\n");
  EXPECT_EQ(os.written(2), "\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n");
}

TEST(ErrorReportPieces, RefusedStandardErrorStillEndsWithStatusOne) {
  current = {6501, R, ""};
  fake_os os;
  os.write_hook = [](int fd, const std::string& bytes) -> platform::transfer_result {
    if (fd == 2) return {-1, transfer_error::ignored};
    return {static_cast<long>(bytes.size()), transfer_error::none};
  };
  EXPECT_EQ(test_support::run_process(os, raise_current), 1);
}

// The writer on its own, outside a process run.
class ReportWriter : public testing::Test {
 protected:
  void SetUp() override { rt::error_globals() = rt::error_state{}; }
  void TearDown() override { rt::error_globals() = rt::error_state{}; }
  fake_os os;
};

TEST_F(ReportWriter, ReturnsWhileTheExitFlagIsSet) {
  test_support::installed_os scope(os);
  rt::error_globals().exit_flag = true;
  rt::write_error_report(6501, "end of file encountered", rt::context_read);  // no throw
  EXPECT_EQ(os.written(2), "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
}

struct writer_case {
  const char* name;
  int number;
  const char* message;
  int context;
  const char* report;
};

class ReportWriterForms : public ReportWriter, public testing::WithParamInterface<writer_case> {};

TEST_P(ReportWriterForms, Bytes) {
  const writer_case& c = GetParam();
  test_support::installed_os scope(os);
  rt::error_globals().exit_flag = true;
  rt::write_error_report(c.number, c.message, c.context);
  EXPECT_EQ(os.written(2), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReportWriterForms,
    testing::Values(writer_case{"EmptyMessageClosesTheContext", 6501, "", R,
                                "\r\nrun-time error F6501: READ(CON)\r\n\r\n"},
                    writer_case{
                        "MathContext", 6104, "floating-point error: overflow", rt::context_math,
                        "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
                    writer_case{"NoStatement", 6700, "heap space limit exceeded", rt::context_none,
                                "\r\nrun-time error F6700\r\n- heap space limit exceeded\r\n"},
                    writer_case{"FourDigitsWithLeadingZeroPart", 6096, "x", rt::context_none,
                                "\r\nrun-time error F6096\r\n- x\r\n"},
                    writer_case{"UnknownContextShownAsNoStatement", 6501, "m", 12,
                                "\r\nrun-time error F6501\r\n- m\r\n"}),
    [](const testing::TestParamInfo<writer_case>& p) { return p.param.name; });

TEST(MessageTable, UnknownNumberHasNoMessage) {
  EXPECT_EQ(rt::runtime_message(6999), nullptr);
  EXPECT_STREQ(rt::runtime_message(6422), "no space left on device");
}

}  // namespace
