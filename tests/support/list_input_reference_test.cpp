// The list-input reference on its own: two statements of three reals after
// a prompt each, at a terminal (one read per line) and from a file (one
// stream), against values worked out by hand from the rules.
#include "tests/support/list_input_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using test_reference::list_input_reference;

struct reference_case {
  const char* name;
  std::vector<std::string> lines;
  float first[3];
  float second[3];
  int error;  // of the statement that fails, 0 when both complete
};

const reference_case cases[] = {
    {"Commas", {"3,4,90\n", "5 6 7\n"}, {3, 4, 90}, {5, 6, 7}, 0},
    {"BlanksAroundComma", {"3 , 4 ,90\n", "5 6 7\n"}, {3, 4, 90}, {5, 6, 7}, 0},
    {"BlankedNull", {"3 , , 90\n", "5 6 7\n"}, {3, 0, 90}, {5, 6, 7}, 0},
    {"LeadingNull", {",4,90\n", "5 6 7\n"}, {0, 4, 90}, {5, 6, 7}, 0},
    {"RepeatedValue", {"2*3,90\n", "5 6 7\n"}, {3, 3, 90}, {5, 6, 7}, 0},
    {"RepeatBeyondStatement", {"4*7\n", "5 6 7\n"}, {7, 7, 7}, {5, 6, 7}, 0},
    {"RepeatedNulls", {"2*,90\n", "5 6 7\n"}, {0, 0, 90}, {5, 6, 7}, 0},
    {"RepeatedNullsAfterBlank", {"3 2*,90\n", "5 6 7\n"}, {3, 0, 0}, {5, 6, 7}, 0},
    {"RepeatOfOne", {"1* 90 5 6\n", "5 6 7\n"}, {90, 5, 6}, {5, 6, 7}, 0},
    {"RadixRepeat", {"#3*2\n", "5 6 7\n"}, {2, 2, 2}, {5, 6, 7}, 0},
    {"Slash", {"3/ 8\n", "5 6 7\n"}, {3, 0, 0}, {5, 6, 7}, 0},
    {"ValuesOverLines", {"3\n", ",4,\n", "90 8\n", "5 6 7\n"}, {3, 4, 90}, {5, 6, 7}, 0},
    {"EmptyQuotedIsNull", {"'',4,90\n", "5 6 7\n"}, {0, 4, 90}, {5, 6, 7}, 0},
    {"ThirdNotANumber", {"3,4,x\n"}, {3, 4, 0}, {0, 0, 0}, 6103},
    {"EmptyCountAfterBlank", {"2 *3\n"}, {2, 0, 0}, {0, 0, 0}, 6502},
    {"MultipleRepeat", {"2*3*4\n"}, {0, 0, 0}, {0, 0, 0}, 6503},
    {"CountOverflow", {"2147483648*1\n"}, {0, 0, 0}, {0, 0, 0}, 6100},
    {"SignedRadix", {"+16#2*1\n"}, {0, 0, 0}, {0, 0, 0}, 6303},
    {"TwoRadixMarks", {"2#1#1*1\n"}, {0, 0, 0}, {0, 0, 0}, 6302},
    {"PairRefused", {"(3,\n", "4),90\n"}, {0, 0, 0}, {0, 0, 0}, 6504},
    {"OutOfRange", {"3 1e39\n"}, {3, 0, 0}, {0, 0, 0}, 6104},
    {"EndOfInputInSecond", {"3 4 90 junk\n"}, {3, 4, 90}, {0, 0, 0}, 6501},
    {"CtrlZLine", {"3 4\x1a\r\n"}, {0, 0, 0}, {0, 0, 0}, 6501},
};

// Runs both statements as the dialogue does: the second only when the first
// completed.
// Each row at a terminal and from a file, named as Commas_Terminal.
class ListInputReference : public testing::TestWithParam<std::tuple<reference_case, bool>> {};

TEST_P(ListInputReference, StoredValuesAndErrors) {
  const auto& [c, terminal] = GetParam();
  std::vector<std::string> reads = c.lines;
  if (!terminal) {
    std::string all;
    for (const std::string& line : c.lines) all += line;
    reads = {all};
  }
  list_input_reference reference(reads, terminal);
  float first[3] = {0, 0, 0};
  float second[3] = {0, 0, 0};
  int error = reference.read_statement(first).error;
  if (error == 0) error = reference.read_statement(second).error;
  EXPECT_EQ(error, c.error);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first[i], c.first[i]) << "first statement, item " << i;
    EXPECT_EQ(second[i], c.second[i]) << "second statement, item " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ListInputReference,
                         testing::Combine(testing::ValuesIn(cases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<reference_case, bool>>& row) {
                           return std::string(std::get<0>(row.param).name) +
                                  (std::get<1>(row.param) ? "_Terminal" : "_File");
                         });

// Where the two kinds of input differ: a terminal line is one record, a file
// is a stream in which only LF ends the skipped rest of a record.
TEST(ListInputReference, TerminalAndFileRecords) {
  const std::string long_line = std::string(131, '1') + "\n";
  float items[3] = {0, 0, 0};
  EXPECT_EQ(list_input_reference({long_line}, true).read_statement(items).error, 6407);
  EXPECT_EQ(list_input_reference({long_line + "2 3\n"}, false).read_statement(items).error, 6104);

  // A lone CR ends the value; redirected, the rest up to LF goes with it.
  float terminal_items[3] = {0, 0, 0};
  list_input_reference at_terminal({"3\r", "4 5\n"}, true);
  EXPECT_EQ(at_terminal.read_statement(terminal_items).error, 0);
  EXPECT_EQ(terminal_items[1], 4.0f);
  float file_items[3] = {0, 0, 0};
  list_input_reference from_file({"3\r4 5\n6 7\n"}, false);
  EXPECT_EQ(from_file.read_statement(file_items).error, 0);
  EXPECT_EQ(file_items[1], 6.0f);
  EXPECT_EQ(file_items[2], 7.0f);
}

// A value's text holds 260 characters; the 261st refuses it at once, as an
// invalid real when plain and as an invalid number when quoted, before a
// following asterisk could make it a repeat count.
TEST(ListInputReference, ValueTextsPast260CharactersRefused) {
  float items[3] = {0, 0, 0};
  const std::string fits = std::string(259, '0') + "3 4 5\n";
  EXPECT_EQ(list_input_reference({fits}, false).read_statement(items).error, 0);
  EXPECT_EQ(items[0], 3.0f);
  const std::string digits = std::string(261, '9');
  EXPECT_EQ(list_input_reference({digits + " 4 5\n"}, false).read_statement(items).error, 6103);
  EXPECT_EQ(list_input_reference({digits + "*5\n"}, false).read_statement(items).error, 6103);
  const std::string quoted_line = std::string(100, 'q') + "\n";
  list_input_reference quoted({"'" + quoted_line, quoted_line, quoted_line, "'\n"}, true);
  EXPECT_EQ(quoted.read_statement(items).error, 6504);
}

// Whether the statement finished a record before it failed: then a terminal
// no longer owes the prompt's line end.
TEST(ListInputReference, RecordFinishedBeforeAnError) {
  float items[3] = {0, 0, 0};
  EXPECT_FALSE(list_input_reference({"abc 4\n"}, true).read_statement(items).record_finished);
  EXPECT_TRUE(list_input_reference({"abc\n"}, true).read_statement(items).record_finished);
  EXPECT_TRUE(list_input_reference({"3\n", "x\n"}, true).read_statement(items).record_finished);
}

}  // namespace
