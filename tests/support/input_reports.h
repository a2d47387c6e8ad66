// The reports an input statement of real items can end with, written out
// here for the tests (independently of the run-time's own message table).
#pragma once

#include <map>
#include <string>

namespace test_support {

inline const std::map<int, std::string> input_report_messages = {
    {6100, "INTEGER overflow on input"},
    {6101, "invalid INTEGER"},
    {6102, "REAL indefinite ( uninitialized or previous error )"},
    {6103, "invalid REAL"},
    {6104, "REAL math overflow"},
    {6302, "multiple radix specifiers"},
    {6303, "illegal radix specifier"},
    {6407, "terminal buffer overflow"},
    {6501, "end of file encountered"},
    {6502, "positive integer expected in repeat field"},
    {6503, "multiple repeat field"},
    {6504, "invalid number in input"},
};

// The exact bytes of the report for `number` raised by an input statement.
inline std::string read_report(int number) {
  return "\r\nrun-time error F" + std::to_string(number) + ": READ(CON)\r\n- " +
         input_report_messages.at(number) + "\r\n";
}

}  // namespace test_support
