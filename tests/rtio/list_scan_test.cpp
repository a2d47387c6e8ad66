// Where the scanner ends a quoted string, seen through the real item that
// refuses it: a string that has closed is refused as an invalid number, and
// one still open runs on into the end of the input.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/platform.h"
#include "rtio/list_read.h"
#include "rtio/list_write.h"
#include "tests/support/expected_report.h"
#include "tests/support/fake_os.h"
#include "tests/support/row_name.h"

namespace {

float items[3];

int one_statement() {
  rtio::begin_list_read(rtio::default_unit);
  for (float& item : items) rtio::read_real4_item(&item);
  rtio::end_list_read();
  return 0;
}

struct quoted_row {
  const char* name;
  const char* input;
  float first;  // the first item, 0 before the statement
  int error;
};
void PrintTo(const quoted_row& row, std::ostream* out) {
  *out << row.name;
}

class QuotedString : public testing::TestWithParam<quoted_row> {};

TEST_P(QuotedString, EndsWhereItsClosingQuoteIs) {
  const quoted_row& row = GetParam();
  for (const bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "terminal" : "file");
    test_support::fake_os os;
    if (terminal) {
      os.type_text(row.input);
    } else {
      os.kinds[0] = os.kinds[1] = platform::descriptor_kind::file;
      os.feed_file(row.input);
    }
    for (float& item : items) item = 0.0f;
    EXPECT_EQ(test_support::run_process(os, one_statement), 1);
    EXPECT_EQ(os.written(2), test_support::read_report(row.error));
    EXPECT_EQ(items[0], row.first);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QuotedString,
    testing::Values(quoted_row{"ClosedStringRefused", "'3',4\n", 0, 6504},
                    quoted_row{"DoubledQuoteDoesNotClose", "'3'',4\n", 0, 6501},
                    quoted_row{"DoubledQuoteThenClosingQuote", "'3''',4\n", 0, 6504},
                    quoted_row{"OtherQuoteDoesNotClose", "'3\",4\n", 0, 6501},
                    quoted_row{"QuotationMarkOpensToo", "\"3\",4\n", 0, 6504},
                    quoted_row{"RecordEndDoesNotClose", "'3\n", 0, 6501},
                    quoted_row{"ClosedOnTheNextRecord", "'3\n4'\n", 0, 6504},
                    quoted_row{"ClosedAtRecordEnd", "'3'\n", 0, 6504},
                    quoted_row{"ValueBeforeStaysStored", "1,'2'',3\n", 1, 6501}),
    test_support::row_name{});

}  // namespace
