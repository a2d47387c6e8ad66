// Output statements: the record layout, byte for byte, as standard output
// receives it through the fake platform (one shared console record, so the
// first record has no line end in front and exit writes the last CR LF).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "rt/fp_traps.h"
#include "rtio/list_write.h"
#include "rtio/statement_state.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"

namespace {

using test_support::expected_report;
using test_support::fake_os;
using test_support::report_context;

// The body the next run will execute. It is a plain function pointer, so the lambdas stored here
// must not capture, and it has to be set before run_process, because run_body calls it without a
// null check.
void (*current_body)() = nullptr;

// Returns 0 whenever the body comes back, so a status of 1 in the tests below means that the run
// was ended from inside a runtime call.
int run_body() {
  current_body();
  return 0;
}

// The sequence repeats every 26 characters, so a character lost or doubled at a record split
// shifts everything after it and fails the comparison. A shorter result is a prefix of a longer
// one: letters(100) has 'a' at index 78 and goes on with 'b' at 79.
std::string letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// Passes the length explicitly, without a terminator. Callers hand over temporaries that are gone
// before end_list_write, which works because the item's characters are copied during this call.
void text(const std::string& s) {
  rtio::write_text_item(s.data(), static_cast<std::int32_t>(s.size()));
}

// One statement sequence with its exact output. The body must be a captureless lambda to convert
// to the pointer, so the texts and numbers it writes are spelled out inside it.
struct layout_case {
  const char* name;
  void (*body)();
  std::string expected;  // all of standard output, exit's CR LF included
};

class ListWriteLayout : public ::testing::TestWithParam<layout_case> {};

// The output is compared after run_process has returned, since the last CR LF is added only at
// exit. Each row gets a new fake_os, so no bytes carry over from the row before.
TEST_P(ListWriteLayout, RecordsByteForByte) {
  const layout_case& c = GetParam();
  fake_os os;
  current_body = c.body;
  EXPECT_EQ(test_support::run_process(os, run_body), 0);
  // The '|' marks where the bytes end, so that trailing blanks show.
  EXPECT_EQ(os.written(1) + "|", c.expected + "|");
  EXPECT_EQ(os.written(2), "");
}

const std::string crlf = "\r\n";
// Ten blanks and one digit make the 11 columns of a first integer. A later integer has one
// separator column more, written in the table as b10 + " 2".
const std::string b10(10, ' ');

// The rows share one piece of arithmetic: a record holds 79 characters, an integer takes 11
// columns and a real 15, and a value that directly follows another value takes one more as
// separator.
INSTANTIATE_TEST_SUITE_P(
    Table, ListWriteLayout,
    ::testing::Values(
        layout_case{"NoItemsIsEmptyRecord",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      rtio::end_list_write();
                    },
                    crlf},
        layout_case{"TwoEmptyRecords",
                    [] {
                      // The second statement puts out the line end owed by the first, and exit
                      // adds the second one, so two empty records give exactly two CR LF.
                      for (int i = 0; i < 2; ++i) {
                        rtio::begin_list_write(rtio::default_unit);
                        rtio::end_list_write();
                      }
                    },
                    crlf + crlf},
        layout_case{"Text54",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      text(letters(54));
                      rtio::end_list_write();
                    },
                    letters(54) + crlf},
        layout_case{"IntegerRightJustifiedIn11",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      rtio::write_integer4_item(1);
                      rtio::end_list_write();
                    },
                    b10 + "1" + crlf},
        layout_case{"TwoIntegersGetSeparatorColumn",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      rtio::write_integer4_item(1);
                      rtio::write_integer4_item(2);
                      rtio::end_list_write();
                    },
                    b10 + "1" + b10 + " 2" + crlf},
        layout_case{"NegativeAndExtremeIntegers",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      rtio::write_integer4_item(-7);
                      // The smallest integer has 11 characters and fills its field, so the blank
                      // in front of it can only be the separator. The largest has 10 digits and
                      // therefore shows two blanks.
                      rtio::write_integer4_item(INT32_MIN);
                      rtio::write_integer4_item(2147483647);
                      rtio::end_list_write();
                    },
                    "         -7 -2147483648  2147483647" + crlf},
        layout_case{"TextAfterValueNoSeparator",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      rtio::write_integer4_item(1);
                      text("ab");
                      rtio::end_list_write();
                    },
                    b10 + "1ab" + crlf},
        layout_case{"ValueAfterTextNoSeparator",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      text("ab");
                      // The first value after a text takes 11 columns without a separator; the
                      // next one follows a value and takes 12.
                      rtio::write_integer4_item(1);
                      rtio::write_integer4_item(2);
                      rtio::end_list_write();
                    },
                    "ab" + b10 + "1" + b10 + " 2" + crlf},
        layout_case{"NegativeLengthWritesNothingButEndsSeparator",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      rtio::write_integer4_item(1);
                      // The negative length adds no characters, yet the item still counts as a
                      // text: the 2 after it takes 11 columns, where directly after the 1 it would
                      // take 12.
                      rtio::write_text_item("abc", -3);
                      rtio::write_integer4_item(2);
                      rtio::end_list_write();
                    },
                    b10 + "1" + b10 + "2" + crlf},
        layout_case{"Text78FitsOneRecord",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      // One character below the limit: the record is still open when the statement
                      // ends, so a single line end follows.
                      text(letters(78));
                      rtio::end_list_write();
                    },
                    letters(78) + crlf},
        layout_case{"Text79EndsRecordThenEmptyRecord",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      // The 79th character completes the record at once. The end of the statement
                      // then closes a new record with nothing in it, hence the second CR LF.
                      text(letters(79));
                      rtio::end_list_write();
                    },
                    letters(79) + crlf + crlf},
        layout_case{"Text100SplitOver79And21",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      text(letters(100));
                      rtio::end_list_write();
                    },
                    letters(100).substr(0, 79) + crlf + letters(100).substr(79) + crlf},
        layout_case{"Text200SplitOverThreeRecords",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      // 200 characters split as 79 + 79 + 42, so the third piece starts at index
                      // 158.
                      text(letters(200));
                      rtio::end_list_write();
                    },
                    letters(200).substr(0, 79) + crlf + letters(200).substr(79, 79) + crlf +
                        letters(200).substr(158) + crlf},
        layout_case{"TextSplitAfterValue",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      rtio::write_integer4_item(1);
                      // The integer has used 11 columns, which leaves 68 for the text; its last 2
                      // characters go to the next record. Unlike a value, a text is split.
                      text(letters(70));
                      rtio::end_list_write();
                    },
                    b10 + "1" + letters(70).substr(0, 68) + crlf + letters(70).substr(68) + crlf},
        layout_case{"ValueFitsWithOneColumnLeft",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      text(letters(67));
                      // 67 + 11 = 78, one below the limit, so the value stays in this record.
                      rtio::write_integer4_item(5);
                      rtio::end_list_write();
                    },
                    letters(67) + b10 + "5" + crlf},
        layout_case{"ValueFillingRestMovesWhole",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      text(letters(68));
                      // 68 + 11 = 79 would fill the record exactly, and that already moves the
                      // value. Its first blank is not shown in the new record, which leaves 9
                      // blanks and the digit.
                      rtio::write_integer4_item(5);
                      rtio::end_list_write();
                    },
                    // The new record begins with the value's own blanks; the
                    // first of them is its carriage-control column.
                    letters(68) + crlf + std::string(9, ' ') + "5" + crlf},
        layout_case{"SeventhIntegerMovesToNewRecord",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      // Six integers take 11 + 5 * 12 = 71 columns, and a seventh would reach 83.
                      // It moves with its separator, whose blank is the one dropped, so the 7
                      // still shows 11 columns.
                      for (int i = 1; i <= 8; ++i) rtio::write_integer4_item(i);
                      rtio::end_list_write();
                    },
                    b10 + "1" + b10 + " 2" + b10 + " 3" + b10 + " 4" + b10 + " 5" + b10 + " 6" +
                        crlf + b10 + "7" + b10 + " 8" + crlf},
        layout_case{"FullWidthValueMovedAfterTextKeepsFirstCharacter",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      text(letters(70));
                      // 70 + 11 = 81 does not fit. This value has no leading blank to give up at
                      // the start of the new record, so its minus sign must survive the move.
                      rtio::write_integer4_item(INT32_MIN);
                      rtio::end_list_write();
                    },
                    letters(70) + crlf + "-2147483648" + crlf},
        layout_case{"ResultLine",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      rtio::write_integer4_item(1);
                      text(" Nolu ucgenin alani= ");
                      // The real takes 15 columns after a text: 7 blanks and 8 characters. The
                      // eighth blank in the expected line is the text's own last one.
                      rtio::write_real4_item(6.0f);
                      rtio::end_list_write();
                    },
                    "          1 Nolu ucgenin alani=        6.000000" + crlf},
        layout_case{"RealsGetSixteenColumnsAfterFirst",
                    [] {
                      rtio::begin_list_write(rtio::default_unit);
                      rtio::write_real4_item(1.0e10f);
                      rtio::write_real4_item(6.0f);
                      rtio::end_list_write();
                    },
                    "   1.000000E+10        6.000000" + crlf}),
    [](const ::testing::TestParamInfo<layout_case>& row) { return std::string(row.param.name); });

// Text copies are taken when the item is queued, not when the record is made.
char changing_text[] = "before";
TEST(ListWrite, TextCopiedWhenQueued) {
  fake_os os;
  current_body = [] {
    rtio::begin_list_write(rtio::default_unit);
    rtio::write_text_item(changing_text, 6);
    // Changes the source between queuing and the end of the statement; output beginning with 'X'
    // would show that the characters were read too late.
    changing_text[0] = 'X';
    rtio::end_list_write();
  };
  test_support::run_process(os, run_body);
  EXPECT_EQ(os.written(1), "before\r\n");
}

// Each record is one write; the line end owed by the one before is its own
// write in front of it.
TEST(ListWrite, OneWritePerRecord) {
  fake_os os;
  current_body = [] {
    rtio::begin_list_write(rtio::default_unit);
    text("first");
    rtio::end_list_write();
    rtio::begin_list_write(rtio::default_unit);
    text(letters(100));
    rtio::end_list_write();
  };
  test_support::run_process(os, run_body);
  std::vector<std::string> stdout_writes;
  for (const auto& [descriptor, bytes] : os.write_log) {
    // written(1) would join the bytes, so the log is used to see the separate calls. Empty writes
    // are left out of the comparison.
    if (descriptor == 1 && !bytes.empty()) stdout_writes.push_back(bytes);
  }
  const std::vector<std::string> expected = {
      "first", "\r\n", letters(79), "\r\n", letters(100).substr(79), "\r\n"};
  EXPECT_EQ(stdout_writes, expected);
}

// A floating-point overflow still pending when a real is edited ends the
// process while its record is composed: the record is never written.
TEST(ListWrite, PendingTrapEndsBeforeRecordIsWritten) {
  fake_os os;
  current_body = [] {
    rtio::begin_list_write(rtio::default_unit);
    text("shown");
    rtio::end_list_write();
    float area = 1.0f;
    // 1e300 is far beyond the range of a float, so this store raises the overflow that is left
    // pending for the next real item.
    rt::store_single(1e300, area);
    rtio::begin_list_write(rtio::default_unit);
    text("never");
    rtio::write_real4_item(area);
    rtio::end_list_write();
  };
  EXPECT_EQ(test_support::run_process(os, run_body), 1);
  EXPECT_EQ(os.written(1), "shown\r\n");
  // The report carries the math context although an output statement is in progress, because the
  // cause is the earlier arithmetic.
  EXPECT_EQ(os.written(2), expected_report(6104, report_context::math));
}

// A failed write is reported for the output statement.
TEST(ListWrite, WriteFailureReportedWithWriteContext) {
  fake_os os;
  os.write_hook = [](int descriptor, const std::string& bytes) {
    if (descriptor == 1) return platform::transfer_result{0, platform::transfer_error::no_space};
    // Other descriptors accept all their bytes; the error report itself goes out through
    // descriptor 2 and has to get past this hook.
    return platform::transfer_result{static_cast<long>(bytes.size()),
                                     platform::transfer_error::none};
  };
  current_body = [] {
    rtio::begin_list_write(rtio::default_unit);
    text("lost");
    rtio::end_list_write();
  };
  EXPECT_EQ(test_support::run_process(os, run_body), 1);
  EXPECT_EQ(os.written(2), expected_report(6422, report_context::write));
}

// The statement's items live in a room of fixed size: a text that fills it
// exactly (header 6 bytes, text entry 5 bytes plus its characters) arrives
// whole over four records; one byte more is refused with 6700 before any of
// the statement is written, after the records of earlier statements.
std::string all_records(const std::string& all) {
  std::string records;
  // Suits lengths that are not a multiple of 79: a text that ends exactly at a record's end is
  // followed by an empty record, which this loop does not add.
  for (std::size_t at = 0; at < all.size(); at += 79) records += all.substr(at, 79) + "\r\n";
  return records;
}

// Derived from the room, so the two tests below stay on the boundary if its size changes.
constexpr int longest_text = static_cast<int>(rtio::statement_descriptor::room) - 6 - 5;

TEST(ListWrite, TextFillingTheRoomArrivesWhole) {
  fake_os os;
  current_body = [] {
    rtio::begin_list_write(rtio::default_unit);
    text(letters(longest_text));
    rtio::end_list_write();
  };
  EXPECT_EQ(test_support::run_process(os, run_body), 0);
  EXPECT_EQ(os.written(1), all_records(letters(longest_text)));
  EXPECT_EQ(os.written(2), "");
}

TEST(ListWrite, ItemsBeyondTheRoomAreRefused) {
  fake_os os;
  current_body = [] {
    rtio::begin_list_write(rtio::default_unit);
    text("shown");
    rtio::end_list_write();
    rtio::begin_list_write(rtio::default_unit);
    // The header's 6 bytes, the entry's 5 and these characters leave 5 bytes free, exactly one
    // integer entry. The 7 takes them and the 8 is the first item without room.
    text(letters(longest_text - 5));
    rtio::write_integer4_item(7);  // 5 bytes: the room is full
    rtio::write_integer4_item(8);
    rtio::end_list_write();
  };
  EXPECT_EQ(test_support::run_process(os, run_body), 1);
  // The long text and the 7 had been accepted, yet nothing of them appears: the refusal comes
  // while items are still being queued.
  EXPECT_EQ(os.written(1), "shown\r\n");
  EXPECT_EQ(os.written(2), expected_report(6700, report_context::none));
}

}  // namespace
