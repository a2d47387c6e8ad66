// The exact bytes of every error report the program can make, built in one
// place for the tests and written out independently of the run-time's own
// message table: a changed message is one line here.
#pragma once

#include <map>
#include <set>
#include <string>

namespace test_support {

// What was running when the error was met, as the report shows it.
enum class report_context {
  read,   // an input statement: "F<number>: READ(CON)"
  write,  // an output statement or the pause: "F<number>: WRITE(CON)"
  none,   // outside any statement: "F<number>" alone
  math,   // a floating-point trap: "M<number>: MATH"
};

// The texts of the run-time errors (class "F").
inline const std::map<int, std::string> runtime_messages = {
    {6100, "INTEGER overflow on input"},
    {6101, "invalid INTEGER"},
    {6102, "REAL indefinite ( uninitialized or previous error )"},
    {6103, "invalid REAL"},
    {6104, "REAL math overflow"},
    {6302, "multiple radix specifiers"},
    {6303, "illegal radix specifier"},
    {6407, "terminal buffer overflow"},
    {6421, "file read-only or locked against writing"},
    {6422, "no space left on device"},
    {6500, "file not open for reading or file locked"},
    {6501, "end of file encountered"},
    {6502, "positive integer expected in repeat field"},
    {6503, "multiple repeat field"},
    {6504, "invalid number in input"},
    {6700, "heap space limit exceeded"},
};

// The texts of the math errors (class "M"), shown after a fixed prefix.
inline const std::map<int, std::string> math_messages = {
    {6101, "invalid"},     {6102, "denormal"},       {6103, "divide by zero"},
    {6104, "overflow"},    {6105, "underflow"},      {6106, "inexact"},
    {6108, "square root"}, {6110, "stack overflow"}, {6111, "stack underflow"},
};

// The errors an input statement of real items can end with once its input
// record is read: the scanner's and the conversion's, the long console line
// and the end of input.
inline const std::set<int> input_report_numbers = {6100, 6101, 6102, 6103, 6104, 6302,
                                                   6303, 6407, 6501, 6502, 6503, 6504};

// The message a report of `number` in `context` shows after "- ".
inline std::string expected_message(int number, report_context context) {
  if (context != report_context::math) return runtime_messages.at(number);
  std::string message = "floating-point error: ";
  return message += math_messages.at(number);
}

// The report for `number` in `context`, every byte as the program writes it.
inline std::string expected_report(int number, report_context context) {
  std::string report = "\r\nrun-time error ";
  report += context == report_context::math ? "M" : "F";
  report += std::to_string(number);
  switch (context) {
    case report_context::read:
      report += ": READ(CON)";
      break;
    case report_context::write:
      report += ": WRITE(CON)";
      break;
    case report_context::none:
      break;
    case report_context::math:
      report += ": MATH";
      break;
  }
  return report + "\r\n- " + expected_message(number, context) + "\r\n";
}

// The report of an input statement.
inline std::string read_report(int number) {
  return expected_report(number, report_context::read);
}

}  // namespace test_support
