// The messages of the run-time errors that this system can raise. The texts
// are shown exactly as they stand, spacing included; none has a placeholder.
#include "rt/message_table.h"

#include "rt/error_report.h"

namespace rt {

const runtime_message_entry runtime_message_table[] = {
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

const int runtime_message_count =
    static_cast<int>(sizeof runtime_message_table / sizeof runtime_message_table[0]);

const char* runtime_message(int number) {
  for (int i = 0; i < runtime_message_count; ++i) {
    if (runtime_message_table[i].number == number) return runtime_message_table[i].text;
  }
  return nullptr;
}

}  // namespace rt
