// Input value scanning: one value of a list-directed input record.
#pragma once

#include <cstddef>

#include "edit/input_syntax.h"

namespace rtio {

inline constexpr std::size_t max_value_text = 260;

enum class scan_mode_kind { plain, parenthesised, quoted };

// Process-global scanning state. Each input statement starts from the state
// these initialisers give (reset_list_scan).
struct scan_state {
  char value_text[max_value_text] = {};
  std::size_t value_length = 0;       // survives into the next call (repeats)
  char last_separator = edit::comma;  // comma, blank (blank, tab, record end) or slash
  int pending_repeats = 0;
  bool ended_by_record_end = false;
  scan_mode_kind scan_mode = scan_mode_kind::plain;
  char quote = 0;  // the opening quote in quoted mode
  // Characters of input a quoted or parenthesised value has spanned so far,
  // its opening character, blanks and record ends included.
  std::size_t value_span = 0;
};
scan_state& scan_globals();

// Sets the scanning state up for a new input statement: no repeat pending, an
// empty plain value, and a comma as the last separator (so that a comma first
// in the statement ends a null value).
void reset_list_scan();

// Reads one value from the console unit's input record for the real element
// `target`: stores it, leaves it unchanged for a null value, or raises the
// run-time error of the fault.
void scan_list_value(float* target);

}  // namespace rtio
