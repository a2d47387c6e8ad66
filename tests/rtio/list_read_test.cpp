// Input statements and value scanning through the fake platform: the values
// stored by two statements of three reals each, what the first leaves for the
// second, the exact error report, and the owed line end around the reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "rtio/list_read.h"
#include "rtio/list_write.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"

namespace {

using platform::descriptor_kind;
using test_support::fake_os;

// Where standard input comes from in a run.
enum class input_mode { terminal, file, pipe };

const char* mode_name(input_mode m) {
  switch (m) {
    case input_mode::terminal:
      return "terminal";
    case input_mode::file:
      return "file";
    default:
      return "pipe";
  }
}

// A terminal gives one line per read and shares the record with standard
// output; a file or pipe gives up to a buffer per read and has its own.
void connect(fake_os& os, input_mode mode, const std::vector<std::string>& lines) {
  if (mode == input_mode::terminal) {
    os.type_lines(lines);
    return;
  }
  std::string all;
  for (const std::string& line : lines) all += line;
  os.feed_file(all);
  const descriptor_kind kind =
      mode == input_mode::file ? descriptor_kind::file : descriptor_kind::pipe;
  os.kinds[0] = kind;
  os.kinds[1] = kind;
}

using test_support::read_report;

std::uint32_t bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// The program under test: two statements of three reals, all zero before.
float first[3];
float second[3];
int statements_done = 0;

int two_statements() {
  for (float* items : {first, second}) {
    rtio::begin_list_read(rtio::default_unit);
    for (int i = 0; i < 3; ++i) rtio::read_real4_item(&items[i]);
    rtio::end_list_read();
    ++statements_done;
  }
  return 0;
}

struct run_outcome {
  int status;
  std::string out;
  std::string err;
};

run_outcome run_two_statements(input_mode mode, const std::vector<std::string>& lines) {
  fake_os os;
  connect(os, mode, lines);
  for (int i = 0; i < 3; ++i) first[i] = second[i] = 0.0f;
  statements_done = 0;
  const int status = test_support::run_process(os, two_statements);
  return {status, os.written(1), os.written(2)};
}

struct value_case {
  const char* name;
  std::vector<std::string> lines;
  float first[3];
  float second[3];
  int error;  // 0: both statements complete
};

const std::vector<std::string> next_line = {"5 6 7\n"};

std::vector<std::string> with_next(std::vector<std::string> lines) {
  lines.insert(lines.end(), next_line.begin(), next_line.end());
  return lines;
}

// Each row: the lines given, the values of the first statement, those of the
// second (which reads "5 6 7" when the first leaves the next line to it).
const value_case value_cases[] = {
    {"Commas", with_next({"3,4,90\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"Blanks", with_next({"3 4 90\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"BlanksAroundComma", with_next({"3, 4, 90\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"LeadingTrailingBlanks", with_next({"  3   4   90  \n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"Tabs", with_next({"3\t4\t90\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"NullBetweenBlankedCommas", with_next({"3 , , 90\n"}), {3, 0, 90}, {5, 6, 7}, 0},
    {"NullBetweenCommas", with_next({"3,,90\n"}), {3, 0, 90}, {5, 6, 7}, 0},
    {"NullAtStatementStart", with_next({",4,90\n"}), {0, 4, 90}, {5, 6, 7}, 0},
    {"RepeatThenValue", with_next({"2*3,90\n"}), {3, 3, 90}, {5, 6, 7}, 0},
    {"RepeatFillsAll", with_next({"3*7\n"}), {7, 7, 7}, {5, 6, 7}, 0},
    {"RepeatBeyondStatementDropped", with_next({"4*7\n"}), {7, 7, 7}, {5, 6, 7}, 0},
    {"RepeatedNullsThenComma", with_next({"2*,90\n"}), {0, 0, 90}, {5, 6, 7}, 0},
    {"RepeatedNullsThenBlank", with_next({"2* 90\n"}), {0, 0, 90}, {5, 6, 7}, 0},
    {"RepeatedNullsAtRecordEnd", with_next({"3*\n"}), {0, 0, 0}, {5, 6, 7}, 0},
    {"NullAfterRepeatOfOne", with_next({"1* 90 5 6\n"}), {90, 5, 6}, {5, 6, 7}, 0},
    // While repeats are pending the comma after "2*" ends its null value; it
    // does not join the blank that ended "3".
    {"RepeatedNullsAfterBlankThenComma", with_next({"3 2*,90\n"}), {3, 0, 0}, {5, 6, 7}, 0},
    {"RadixRepeat", with_next({"2#11*8\n"}), {8, 8, 8}, {5, 6, 7}, 0},
    {"TextAfterThirdValueDiscarded", with_next({"3 4 90 junk\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"SlashEndsStatement", with_next({"3/ 8 9\n"}), {3, 0, 0}, {5, 6, 7}, 0},
    {"SlashAlone", with_next({"/\n"}), {0, 0, 0}, {5, 6, 7}, 0},
    {"SlashAfterRepeat", with_next({"2*4/9\n"}), {4, 4, 0}, {5, 6, 7}, 0},
    {"ExponentLetters", with_next({"3e0,4d0,9e1\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"ValuesOverThreeLines", with_next({"3\n", "4\n", "90\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"RecordEndSeparates", with_next({"3,4\n", "90\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"CommaBeforeRecordEndNotNull", with_next({"3,4,\n", "90\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"RecordEndAndCommaOneSeparator", with_next({"3\n", ",4,90\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"EmptyLineOnlyEndsRecord", with_next({"\n", "3,4,90\n"}), {3, 4, 90}, {5, 6, 7}, 0},
    {"RestOfSecondLineDiscarded", {"3 4\n", "90 5 6\n", "8 9 10\n"}, {3, 4, 90}, {8, 9, 10}, 0},
    {"CrLfLines", {"3,4,90\r\n", "5,6,7\r\n"}, {3, 4, 90}, {5, 6, 7}, 0},
    {"EmptyQuotedIsNull", with_next({"'',4,90\n"}), {0, 4, 90}, {5, 6, 7}, 0},
    {"EmptyPairIsNull", with_next({"(),4,90\n"}), {0, 4, 90}, {5, 6, 7}, 0},
    {"DoubledQuoteInsideString", {"3,'a''b',9\n"}, {3, 0, 0}, {0, 0, 0}, 6504},
    // Faults: what was stored before stays.
    {"NotANumber", {"abc\n"}, {0, 0, 0}, {0, 0, 0}, 6103},
    {"ThirdNotANumber", {"3,4,x\n"}, {3, 4, 0}, {0, 0, 0}, 6103},
    {"OutOfRange", {"1e39\n"}, {0, 0, 0}, {0, 0, 0}, 6104},
    {"OverflowsDouble", {"3 1e309\n"}, {3, 0, 0}, {0, 0, 0}, 6102},
    {"ZeroRepeat", {"0*3\n"}, {0, 0, 0}, {0, 0, 0}, 6502},
    {"NegativeRepeat", {"-2*5\n"}, {0, 0, 0}, {0, 0, 0}, 6502},
    {"EmptyRepeatAfterBlank", {"2 *3\n"}, {2, 0, 0}, {0, 0, 0}, 6502},
    {"MultipleRepeat", {"2*3*4\n"}, {0, 0, 0}, {0, 0, 0}, 6503},
    {"InvalidRepeat", {"x*3\n"}, {0, 0, 0}, {0, 0, 0}, 6101},
    {"RepeatOverflow", {"99999999999x*3\n"}, {0, 0, 0}, {0, 0, 0}, 6100},
    {"RepeatTwoRadixMarks", {"16#1#1*3\n"}, {0, 0, 0}, {0, 0, 0}, 6302},
    {"RepeatIllegalRadix", {"1#1#1*3\n"}, {0, 0, 0}, {0, 0, 0}, 6303},
    {"QuotedValue", {"'3',4,90\n"}, {0, 0, 0}, {0, 0, 0}, 6504},
    {"ParenthesisedValue", {"(3,4),90\n"}, {0, 0, 0}, {0, 0, 0}, 6504},
    {"QuotedOverTwoLines", {"'3\n", "4',5,6\n"}, {0, 0, 0}, {0, 0, 0}, 6504},
    {"EmptyInput", {}, {0, 0, 0}, {0, 0, 0}, 6501},
    {"EndOfInputInFirstStatement", {"3 4\n"}, {3, 4, 0}, {0, 0, 0}, 6501},
    {"EndOfInputInSecondStatement", {"3 4 90\n"}, {3, 4, 90}, {0, 0, 0}, 6501},
    {"RepeatedNullsUseUpLastLine", {"3*\n"}, {0, 0, 0}, {0, 0, 0}, 6501},
    {"LastLineWithoutLineEnd", {"3 4 90"}, {3, 4, 90}, {0, 0, 0}, 6501},
    {"CtrlZEndsInput", {"3 4\x1a\r\n"}, {0, 0, 0}, {0, 0, 0}, 6501},
};

// A mode's name in a row's name, as Commas_Pipe.
std::string mode_title(input_mode m) {
  std::string name = mode_name(m);
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

template <class Row>
std::string row_in_mode_name(const testing::TestParamInfo<std::tuple<Row, input_mode>>& row) {
  return std::string(std::get<0>(row.param).name) + "_" + mode_title(std::get<1>(row.param));
}

class ListReadValues : public testing::TestWithParam<std::tuple<value_case, input_mode>> {};

TEST_P(ListReadValues, Stored) {
  const auto& [c, mode] = GetParam();
  const run_outcome r = run_two_statements(mode, c.lines);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bits(first[i]), bits(c.first[i])) << "first item " << i;
    EXPECT_EQ(bits(second[i]), bits(c.second[i])) << "second item " << i;
  }
  if (c.error == 0) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(statements_done, 2);
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, read_report(c.error));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ListReadValues,
                         testing::Combine(testing::ValuesIn(value_cases),
                                          testing::Values(input_mode::terminal, input_mode::file,
                                                          input_mode::pipe)),
                         row_in_mode_name<value_case>);

// Runs of blanks, tabs and empty records before a value, and long rests of a
// record after the third, redirected: runs of every length up to past two
// buffers, so that they start, end and cross a buffer end at every offset.
// A record that begins with a CR is dropped through its LF, values and all.
// A run is its unit repeated to at least the length, between `before` and
// `after`.
struct run_shape {
  const char* name;
  std::string before;
  std::string unit;
  std::string after;
};

class LongRunRedirected : public testing::TestWithParam<std::tuple<run_shape, input_mode>> {};

TEST_P(LongRunRedirected, ValuesAroundIt) {
  const auto& [shape, mode] = GetParam();
  const float first_values[3] = {3, 4, 90};
  const float second_values[3] = {5, 6, 7};
  for (std::size_t n = 0; n <= 300; ++n) {
    // Built with append, against a false -Wrestrict of GCC 12 on operator+.
    std::string input = shape.before;
    while (input.size() < shape.before.size() + n) input.append(shape.unit);
    input.append(shape.after);
    SCOPED_TRACE(std::to_string(n) + " bytes");
    const run_outcome r = run_two_statements(mode, {input});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(first[i], first_values[i]) << "first item " << i;
      EXPECT_EQ(second[i], second_values[i]) << "second item " << i;
    }
  }
}

const std::string both_lines = "3,4,90\n5 6 7\n";

INSTANTIATE_TEST_SUITE_P(
    ListReadValues, LongRunRedirected,
    testing::Combine(testing::Values(run_shape{"Blanks", "", " ", both_lines},
                                     run_shape{"BlanksAndTabs", "", "\t ", both_lines},
                                     run_shape{"EmptyLines", "", "\n", both_lines},
                                     run_shape{"BlanksAndEmptyLines", "", " \n\t", both_lines},
                                     run_shape{"CrAfterBlanks", "", " ", "\r8 8 8\n" + both_lines},
                                     run_shape{"CrLines", "", "\r8\n\n", both_lines},
                                     run_shape{"BetweenValues", "3", " \n", ",4,90\n5 6 7\n"},
                                     run_shape{"Tail", "3,4,90", " 1", "\n5 6 7\n"},
                                     run_shape{"TailOverCr", "3,4,90", " \r", "\n5 6 7\n"}),
                     testing::Values(input_mode::file, input_mode::pipe)),
    row_in_mode_name<run_shape>);

// Value texts: 260 characters are read, a longer run is refused as an
// invalid number as soon as it passes 260, even when an asterisk would
// follow (only redirected input carries lines this long).
struct long_case {
  const char* name;
  std::string value;
  float stored;
  int error;
};

class LongValueText : public testing::TestWithParam<std::tuple<long_case, input_mode>> {};

TEST_P(LongValueText, ReadOrRefused) {
  const auto& [c, mode] = GetParam();
  const run_outcome r = run_two_statements(mode, {c.value + ",4,90\n", "5 6 7\n"});
  EXPECT_EQ(bits(first[0]), bits(c.stored));
  if (c.error == 0) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(bits(first[2]), bits(90.0f));
    EXPECT_EQ(bits(second[2]), bits(7.0f));
  } else {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, read_report(c.error));
  }
}

// The texts are built with append: GCC 12 warns falsely (-Wrestrict) on a
// literal added in front of a temporary string.
INSTANTIATE_TEST_SUITE_P(
    ListReadValues, LongValueText,
    testing::Combine(
        testing::Values(long_case{"Digits260", std::string(259, '0') + "3", 3, 0},
                        long_case{"Digits261", std::string(261, '0') + "3", 0, 6103},
                        long_case{"Fraction260", std::string("1.").append(258, '0'), 1, 0},
                        long_case{"Fraction5002", std::string("1.").append(5000, '0'), 0, 6103},
                        long_case{"Nines300", std::string(300, '9'), 0, 6103},
                        long_case{"Quoted302", std::string("'").append(300, 'a') + "'", 0, 6504},
                        long_case{"Nines300ThenRepeat", std::string(300, '9') + "*5", 0, 6103},
                        long_case{"Zeros300ThenRepeat", std::string(300, '0') + "2*5", 0, 6103}),
        testing::Values(input_mode::file, input_mode::pipe)),
    row_in_mode_name<long_case>);

// A value that can only be refused is refused without reading on: a plain
// text at its 261st character, a quoted one the same way.
TEST(ListReadValues, LongValueRefusedWithoutReadingOn) {
  for (const auto& [text, error] : {std::pair{std::string(100000, '0'), 6103},
                                    std::pair{std::string("'").append(100000, 'a'), 6504}}) {
    fake_os os;
    os.kinds[0] = os.kinds[1] = descriptor_kind::file;
    os.feed_file(text);
    EXPECT_EQ(test_support::run_process(os, two_statements), 1);
    EXPECT_EQ(os.written(2), read_report(error));
    EXPECT_EQ(os.reads, 2) << "two chunks of 132 bytes hold the 261st character";
  }
}

// A terminal line of 131 characters fills the buffer: the transport refuses it.
TEST(ListReadValues, TerminalLineTooLong) {
  const run_outcome ok =
      run_two_statements(input_mode::terminal, {std::string(124, ' ') + "3 4 90\n", "5 6 7\n"});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(bits(first[2]), bits(90.0f));
  const run_outcome refused =
      run_two_statements(input_mode::terminal, {std::string(125, ' ') + "3 4 90\n"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, read_report(6407));
}

// --- The owed line end around input statements -------------------------------

fake_os* active_os = nullptr;
int reads_before_first_item = -1;

int prompt_then_two_statements() {
  rtio::begin_list_write(rtio::default_unit);
  rtio::write_text_item("P", 1);
  rtio::end_list_write();
  rtio::begin_list_read(rtio::default_unit);
  reads_before_first_item = active_os->reads;
  for (int i = 0; i < 3; ++i) rtio::read_real4_item(&first[i]);
  rtio::end_list_read();
  rtio::begin_list_read(rtio::default_unit);
  for (int i = 0; i < 3; ++i) rtio::read_real4_item(&second[i]);
  rtio::end_list_read();
  rtio::begin_list_write(rtio::default_unit);
  rtio::write_text_item("Q", 1);
  rtio::end_list_write();
  return 0;
}

struct owed_case {
  const char* name;
  input_mode mode;
  std::vector<std::string> lines;
  int status;
  std::string out;
  // Standard output as it stood at the first read of standard input.
  std::string out_at_first_read;
};

class OwedLineEnd : public ::testing::TestWithParam<owed_case> {};

TEST_P(OwedLineEnd, AroundInputStatements) {
  const owed_case& c = GetParam();
  fake_os os;
  connect(os, c.mode, c.lines);
  active_os = &os;
  std::string at_first_read;
  bool seen_read = false;
  os.write_hook = [&](int, const std::string& bytes) {
    if (!seen_read && os.reads > 0) {
      seen_read = true;
      at_first_read = os.written(1);
    }
    return platform::transfer_result{static_cast<long>(bytes.size()),
                                     platform::transfer_error::none};
  };
  EXPECT_EQ(test_support::run_process(os, prompt_then_two_statements), c.status);
  if (!seen_read) at_first_read = os.written(1);
  EXPECT_EQ(os.written(1), c.out);
  EXPECT_EQ(at_first_read, c.out_at_first_read);
  EXPECT_EQ(reads_before_first_item, 0) << "a record was read before a value needed it";
}

INSTANTIATE_TEST_SUITE_P(
    Table, OwedLineEnd,
    ::testing::Values(
        // One shared record: the first input statement writes the prompt's
        // line end before it reads; the second owes nothing.
        owed_case{"SharedRecord",
                  input_mode::terminal,
                  {"3 4 90\n", "5 6 7\n"},
                  0,
                  "P\r\nQ\r\n",
                  "P\r\n"},
        // Two records: the output record keeps owing until its next record.
        owed_case{
            "SeparateRecordsFile", input_mode::file, {"3 4 90\n", "5 6 7\n"}, 0, "P\r\nQ\r\n", "P"},
        owed_case{
            "SeparateRecordsPipe", input_mode::pipe, {"3 4 90\n", "5 6 7\n"}, 0, "P\r\nQ\r\n", "P"},
        // End of file inside the refill: the shared record still owes its
        // line end, so exit writes a second one.
        owed_case{"SharedRecordEndOfFile", input_mode::terminal, {}, 1, "P\r\n\r\n", "P\r\n"},
        owed_case{"SeparateRecordsEndOfFile", input_mode::file, {}, 1, "P\r\n", "P"},
        // A conversion error at a record end: the record was finished first,
        // which cleared the owed line end of the shared record.
        owed_case{
            "SharedRecordErrorAtRecordEnd", input_mode::terminal, {"abc\n"}, 1, "P\r\n", "P\r\n"},
        owed_case{"SharedRecordErrorBeforeRecordEnd",
                  input_mode::terminal,
                  {"abc 4\n"},
                  1,
                  "P\r\n\r\n",
                  "P\r\n"},
        owed_case{"SeparateRecordsErrorAtRecordEnd", input_mode::file, {"abc\n"}, 1, "P\r\n", "P"}),
    [](const ::testing::TestParamInfo<owed_case>& row) { return std::string(row.param.name); });

// --- What each statement reads ------------------------------------------------

int statement_without_items() {
  rtio::begin_list_read(rtio::default_unit);
  rtio::end_list_read();
  rtio::begin_list_read(rtio::default_unit);
  for (int i = 0; i < 3; ++i) rtio::read_real4_item(&first[i]);
  rtio::end_list_read();
  return 0;
}

// A statement with no items consumes one record.
TEST(ListRead, NoItemsConsumesOneRecord) {
  for (input_mode mode : {input_mode::terminal, input_mode::file}) {
    SCOPED_TRACE(mode_name(mode));
    fake_os os;
    connect(os, mode, {"1 2 3\n", "4 5 6\n"});
    for (float& f : first) f = 0;
    EXPECT_EQ(test_support::run_process(os, statement_without_items), 0);
    EXPECT_EQ(bits(first[0]), bits(4.0f));
    EXPECT_EQ(bits(first[2]), bits(6.0f));
  }
}

// Redirected input: one refill holds both lines, and the second statement
// takes its values from the buffer without reading again.
TEST(ListRead, SecondStatementServedFromBuffer) {
  fake_os os;
  connect(os, input_mode::file, {"3 4 90\r\n", "5 6 30\r\n"});
  EXPECT_EQ(test_support::run_process(os, two_statements), 0);
  EXPECT_EQ(os.reads, 1);
  EXPECT_EQ(bits(second[2]), bits(30.0f));
}

// At a terminal every line is its own read, and the end of a statement drops
// the rest of its line.
TEST(ListRead, TerminalReadsOneLinePerStatement) {
  fake_os os;
  connect(os, input_mode::terminal, {"3 4 90 1 2 3\n", "5 6 30\n"});
  EXPECT_EQ(test_support::run_process(os, two_statements), 0);
  EXPECT_EQ(os.reads, 2);
  EXPECT_EQ(bits(second[0]), bits(5.0f));
}

// An item after a slash is not written at all: it keeps what it held.
float kept[3] = {11, 12, 13};
int read_into_kept() {
  rtio::begin_list_read(rtio::default_unit);
  for (float& f : kept) rtio::read_real4_item(&f);
  rtio::end_list_read();
  return 0;
}

TEST(ListRead, NullAndSlashKeepPreviousValues) {
  fake_os os;
  connect(os, input_mode::terminal, {",2/\n"});
  EXPECT_EQ(test_support::run_process(os, read_into_kept), 0);
  EXPECT_EQ(kept[0], 11.0f);
  EXPECT_EQ(kept[1], 2.0f);
  EXPECT_EQ(kept[2], 13.0f);
}

}  // namespace
