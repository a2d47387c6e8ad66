// The bytes of list-directed input that have a meaning of their own: blanks,
// the separators that end a value, record ends, and the openings of the
// quoted and parenthesised forms. Every reader of input bytes takes them from
// here: the value scanner, the input statement, the transport (its line ends
// and its fast skip of blank runs), and the reading of decimal text.
#pragma once

namespace edit {

// Blanks. Between values a run of them is one separator; in front of a value
// they are skipped.
inline constexpr char blank = ' ';
inline constexpr char tab = '\t';

// Record ends. Every input record ends with an LF; a CR in front of it, or a
// CR alone where a terminal ends a typed line with one, ends it too.
inline constexpr char carriage_return = '\r';
inline constexpr char line_feed = '\n';

// The end of input typed or written into the input: a Ctrl-Z in front of a
// line's end (directly before it at a terminal, before its CR LF in a file
// or pipe), and a Ctrl-D typed at the start of a line with line input off
// (with it on the terminal itself makes that an end of input).
inline constexpr char ctrl_z = '\x1a';
inline constexpr char ctrl_d = '\x04';

// A comma ends a value; blanks around it belong to the same separator. A
// slash ends the value and the input of the statement.
inline constexpr char comma = ',';
inline constexpr char slash = '/';

// An asterisk ends the repeat count of r*v and r*.
inline constexpr char asterisk = '*';

// The forms a real item refuses: a parenthesised pair and a quoted string
// (a doubled quote inside stands for one).
inline constexpr char left_parenthesis = '(';
inline constexpr char right_parenthesis = ')';
inline constexpr char apostrophe = '\'';
inline constexpr char quotation_mark = '"';

constexpr bool is_blank(unsigned char c) {
  return c == blank || c == tab;
}

constexpr bool is_record_end(unsigned char c) {
  return c == carriage_return || c == line_feed;
}

constexpr bool is_blank_or_record_end(unsigned char c) {
  return is_blank(c) || is_record_end(c);
}

// A one-compare test for the common case: a byte above the blank in the code
// is neither a blank nor a record end. (Bytes at or below it may be either.)
constexpr bool is_above_blank(unsigned char c) {
  return c > static_cast<unsigned char>(blank);
}

namespace input_syntax_detail {
constexpr bool above_blank_is_neither() {
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_above_blank(byte) && is_blank_or_record_end(byte)) return false;
  }
  return true;
}
}  // namespace input_syntax_detail
static_assert(input_syntax_detail::above_blank_is_neither());

}  // namespace edit
