// The messages of the errors that this system can raise. The texts are shown
// exactly as they stand, spacing included; none has a placeholder.
#include "rt/message_table.h"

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

namespace {

// The math errors, one for each floating-point sub-code from 0x81 to 0x8B
// that has a text (0x87 and 0x89 have none).
constexpr runtime_message_entry math_error_table[] = {
    {math_error_number(0x81), "invalid"},         {math_error_number(0x82), "denormal"},
    {math_error_number(0x83), "divide by zero"},  {math_error_number(0x84), "overflow"},
    {math_error_number(0x85), "underflow"},       {math_error_number(0x86), "inexact"},
    {math_error_number(0x88), "square root"},     {math_error_number(0x8A), "stack overflow"},
    {math_error_number(0x8B), "stack underflow"},
};

}  // namespace

const char* runtime_message(int number) {
  for (int i = 0; i < runtime_message_count; ++i) {
    if (runtime_message_table[i].number == number) return runtime_message_table[i].text;
  }
  return nullptr;
}

const char* math_error_text(int number) {
  for (const runtime_message_entry& entry : math_error_table) {
    if (entry.number == number) return entry.text;
  }
  return nullptr;
}

}  // namespace rt
