// Cuts one value out of the input records: separators, null values, repeat
// counts, and the quoted and parenthesised forms that a real item refuses.
#include "rtio/list_scan.h"

#include "edit/decimal_to_real.h"
#include "edit/error_numbers.h"
#include "edit/input_syntax.h"
#include "edit/repeat_count.h"
#include "rt/error_report.h"
#include "rt/process_state.h"
#include "rtio/blank_run.h"
#include "rtio/record_read.h"
#include "rtio/statement_state.h"

namespace rtio {

namespace {

using rt::raise_in_statement;

// Collects one character. A value whose text passes max_value_text
// characters can only be refused, so it is refused at once, without reading
// the rest of it (which may never end): as an invalid real. (A quoted or
// parenthesised value has spanned more characters than it collected, so
// `take` refuses it first, as an invalid number.)
void collect(scan_state& s, char c) {
  if (s.value_length == max_value_text) {
    raise_in_statement(s.scan_mode == scan_mode_kind::plain ? error_number::invalid_real
                                                            : error_number::invalid_number);
  }
  s.value_text[s.value_length++] = c;
}

// The next character of a value. A quoted or parenthesised value, which a
// real item can only refuse, is refused once it has spanned more than
// max_value_text characters of input of any kind: made of blanks or record
// ends it would otherwise be read for ever.
unsigned char take(scan_state& s, unit_record& unit) {
  const unsigned char c = next_input_char(unit);
  if (s.scan_mode != scan_mode_kind::plain && ++s.value_span > max_value_text)
    raise_in_statement(error_number::invalid_number);
  return c;
}

// Enters quoted or parenthesised mode at its opening character.
void enter_mode(scan_state& s, scan_mode_kind mode) {
  s.scan_mode = mode;
  s.value_span = 1;
}

// A record end met while scanning: the position goes back onto it and the
// record is finished (discarded at a terminal, skipped through its LF when
// redirected).
void finish_at_record_end(unit_record& unit) {
  step_back_input(unit);
  end_input_record(unit);
}

// A record end met inside a quoted or parenthesised value. Redirected, the
// rest of the record through its LF is taken a character at a time, each
// counted in the value's span like any other (`take`), so that the value is
// refused after max_value_text characters however many CRs stand in front
// of the LF, even when the LF never comes. A terminal's record is one typed
// line: the rest of it is dropped.
void finish_record_in_value(scan_state& s, unit_record& unit, unsigned char c) {
  if (rt::is_character_device(0)) {
    finish_at_record_end(unit);
    return;
  }
  while (c != edit::line_feed) c = take(s, unit);
  unit.clear(line_end_owed);
}

// The repeat count collected before an asterisk.
int repeat_count(const scan_state& s) {
  const edit::repeat_count_result count = edit::read_repeat_count(s.value_text, s.value_length);
  if (count.error != 0) raise_in_statement(count.error);
  if (count.value <= 0) raise_in_statement(error_number::positive_count_expected);
  return count.value;
}

// Collects a quoted string after its opening quote, up to the closing one: a
// doubled quote stands for one, and a record end is skipped (the string goes
// on in the next record). The character after the closing quote ends the
// value; returns the separator it makes.
char scan_quoted_value(scan_state& s, unit_record& unit) {
  const auto quote = static_cast<unsigned char>(s.quote);
  for (;;) {
    const unsigned char c = take(s, unit);
    if (edit::is_record_end(c)) {
      finish_record_in_value(s, unit, c);
      continue;
    }
    if (c != quote) {
      collect(s, static_cast<char>(c));
      continue;
    }
    const unsigned char next = take(s, unit);
    if (next == quote) {
      collect(s, static_cast<char>(c));
      continue;
    }
    if (edit::is_record_end(next)) {
      finish_record_in_value(s, unit, next);
      s.ended_by_record_end = true;
      return edit::blank;
    }
    if (next == edit::comma || next == edit::slash) return static_cast<char>(next);
    return edit::blank;
  }
}

// Collects the characters of a fresh value; returns its separator.
char scan_fresh_value(scan_state& s, unit_record& unit) {
  for (;;) {
    const unsigned char c = take(s, unit);
    const bool nothing = s.value_length == 0;

    if (edit::is_record_end(c)) {
      // Inside a pair the value goes on in the next record.
      if (s.scan_mode == scan_mode_kind::parenthesised) {
        finish_record_in_value(s, unit, c);
        continue;
      }
      finish_at_record_end(unit);
      if (nothing && s.pending_repeats == 0) {  // like a leading blank
        skip_blank_run(unit);
        continue;
      }
      s.ended_by_record_end = true;
      return edit::blank;
    }

    switch (c) {
      case edit::blank:
      case edit::tab:
        if (nothing && s.pending_repeats == 0 && s.scan_mode == scan_mode_kind::plain) {
          skip_blank_run(unit);
          continue;
        }
        if ((nothing && s.pending_repeats == 0) || s.scan_mode == scan_mode_kind::parenthesised) {
          continue;
        }
        return edit::blank;
      case edit::left_parenthesis:
        if (nothing) {
          enter_mode(s, scan_mode_kind::parenthesised);
          continue;
        }
        break;
      case edit::right_parenthesis:
        if (s.scan_mode == scan_mode_kind::parenthesised) return edit::blank;
        break;
      case edit::apostrophe:
      case edit::quotation_mark:
        if (nothing) {
          enter_mode(s, scan_mode_kind::quoted);
          s.quote = static_cast<char>(c);
          return scan_quoted_value(s, unit);
        }
        break;
      case edit::asterisk:
        if (s.pending_repeats != 0) raise_in_statement(error_number::multiple_repeat_field);
        s.pending_repeats = repeat_count(s) - 1;
        s.value_length = 0;
        continue;
      case edit::comma:
        if (nothing && s.last_separator == edit::blank && s.pending_repeats == 0) {
          // Blanks, one comma and blanks form one separator.
          s.last_separator = edit::comma;
          continue;
        }
        if (s.scan_mode == scan_mode_kind::parenthesised) {
          collect(s, edit::comma);
          continue;
        }
        return edit::comma;
      case edit::slash:
        return edit::slash;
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

void reset_list_scan() {
  scan_globals() = scan_state{};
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
    s.last_separator = scan_fresh_value(s, *statement_globals().unit);
  }

  if (s.value_length == 0) return;  // a null value
  if (s.scan_mode != scan_mode_kind::plain) raise_in_statement(error_number::invalid_number);
  const edit::real_conversion result = edit::decimal_to_real(s.value_text, s.value_length);
  if (result.error != 0) raise_in_statement(result.error);
  *target = result.value;
}

}  // namespace rtio
