// The run-time's error messages: each error number with its fixed text, for
// the run-time errors (class "F") and the floating-point errors (class "M").
#pragma once

namespace rt {

struct runtime_message_entry {
  int number;
  const char* text;
};

// Every run-time error text the run-time can show, in ascending order of number.
extern const runtime_message_entry runtime_message_table[];
extern const int runtime_message_count;

// The message of a run-time error number, or nullptr if the table has none.
const char* runtime_message(int number);

// A math error's message is this prefix and the text of its number.
inline constexpr char math_message_prefix[] = "floating-point error: ";

// The math error number of a floating-point sub-code: 6100 and the sub-code's
// low bits (0x84, overflow, is 6104).
constexpr int math_error_number(int sub_code) {
  return 6100 + (sub_code - 0x80);
}

// The text of a math error number, or nullptr if the table has none. The
// numbers overlap those of the run-time errors; the texts are apart.
const char* math_error_text(int number);

}  // namespace rt
