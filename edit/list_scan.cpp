// Cuts one value out of the input records: separators, null values, repeat
// counts, and the quoted and parenthesised forms that a real item refuses.
#include "edit/list_scan.h"

#include "edit/decimal_to_real.h"
#include "edit/repeat_count.h"
#include "rt/error_report.h"
#include "rtio/list_read.h"
#include "rtio/record_transport.h"
#include "rtio/statement_state.h"

namespace edit {

namespace {

constexpr int positive_count_expected = 6502;
constexpr int multiple_repeat_field = 6503;
constexpr int invalid_number = 6504;

[[noreturn]] void raise(int number) {
  rt::raise_runtime_error(number, rt::error_globals().statement_context);
}

// Collects one character. A value whose text passes max_value_text
// characters can only be refused, so it is refused at once, without reading
// the rest of it (which may never end): as an invalid number when quoted or
// parenthesised, else as an invalid real.
void collect(scan_state& s, char c) {
  if (s.value_length == max_value_text) {
    raise(s.scan_mode == scan_mode_kind::plain ? invalid_real : invalid_number);
  }
  s.value_text[s.value_length++] = c;
}

bool is_record_end(unsigned char c) {
  return c == '\r' || c == '\n';
}

// A record end met while scanning: the position goes back onto it and the
// record is finished (discarded at a terminal, skipped through its LF when
// redirected).
void finish_at_record_end(rtio::unit_record& unit) {
  --unit.position;
  rtio::finish_input_record(unit);
}

// The repeat count collected before an asterisk.
int repeat_count(const scan_state& s) {
  const repeat_count_result count = read_repeat_count(s.value_text, s.value_length);
  if (count.error != 0) raise(count.error);
  if (count.value <= 0) raise(positive_count_expected);
  return count.value;
}

// Collects the characters of a fresh value; returns its separator.
char scan_fresh_value(scan_state& s, rtio::unit_record& unit) {
  for (;;) {
    const unsigned char c = rtio::next_input_char(unit);
    const bool nothing = s.value_length == 0;

    if (is_record_end(c)) {
      finish_at_record_end(unit);
      // Inside a quoted string or a pair the value goes on in the next record.
      if (s.scan_mode != scan_mode_kind::plain) continue;
      if (nothing && s.pending_repeats == 0) continue;  // like a leading blank
      s.ended_by_record_end = true;
      return ' ';
    }

    if (s.scan_mode == scan_mode_kind::quoted) {
      if (c != static_cast<unsigned char>(s.quote)) {
        collect(s, static_cast<char>(c));
        continue;
      }
      const unsigned char next = rtio::next_input_char(unit);
      if (next == c) {  // a doubled quote stands for one
        collect(s, static_cast<char>(c));
        continue;
      }
      // The character after the closing quote ends the value.
      if (is_record_end(next)) {
        finish_at_record_end(unit);
        s.ended_by_record_end = true;
        return ' ';
      }
      if (next == ',' || next == '/') return static_cast<char>(next);
      return ' ';
    }

    switch (c) {
      case ' ':
      case '\t':
        if ((nothing && s.pending_repeats == 0) || s.scan_mode == scan_mode_kind::parenthesised) {
          continue;
        }
        return ' ';
      case '(':
        if (nothing) {
          s.scan_mode = scan_mode_kind::parenthesised;
          continue;
        }
        break;
      case ')':
        if (s.scan_mode == scan_mode_kind::parenthesised) return ' ';
        break;
      case '\'':
      case '"':
        if (nothing) {
          s.scan_mode = scan_mode_kind::quoted;
          s.quote = static_cast<char>(c);
          continue;
        }
        break;
      case '*':
        if (s.pending_repeats != 0) raise(multiple_repeat_field);
        s.pending_repeats = repeat_count(s) - 1;
        s.value_length = 0;
        continue;
      case ',':
        if (nothing && s.last_separator == ' ' && s.pending_repeats == 0) {
          // Blanks, one comma and blanks form one separator.
          s.last_separator = ',';
          continue;
        }
        if (s.scan_mode == scan_mode_kind::parenthesised) {
          s.pair_comma = s.value_length;
          collect(s, ',');
          continue;
        }
        return ',';
      case '/':
        return '/';
      default:
        break;
    }
    collect(s, static_cast<char>(c));
  }
}

}  // namespace

scan_state& scan_globals() {
  static scan_state state;
  return state;
}

void scan_list_value(float* target) {
  scan_state& s = scan_globals();
  if (s.pending_repeats != 0) {
    // A repetition hands out the previous value again; nothing is read.
    --s.pending_repeats;
  } else {
    s.ended_by_record_end = false;
    s.value_length = 0;
    s.scan_mode = scan_mode_kind::plain;
    s.last_separator = scan_fresh_value(s, *rtio::statement_globals().unit);
  }

  if (s.value_length == 0) return;  // a null value
  if (s.scan_mode != scan_mode_kind::plain) raise(invalid_number);
  const real_conversion result = decimal_to_real(s.value_text, s.value_length);
  if (result.error != 0) raise(result.error);
  *target = result.value;
}

}  // namespace edit
