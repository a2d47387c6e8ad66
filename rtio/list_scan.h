// Input value scanning: one value of a list-directed input record.
#pragma once

#include <cstddef>

namespace rtio {

inline constexpr std::size_t max_value_text = 260;

enum class scan_mode_kind { plain, parenthesised, quoted };

// Process-global scanning state, set up at the start of each input statement.
struct scan_state {
  char value_text[max_value_text] = {};
  std::size_t value_length = 0;  // survives into the next call (repeats)
  char last_separator = ',';     // ',', ' ' (blank, tab, record end) or '/'
  int pending_repeats = 0;
  bool ended_by_record_end = false;
  scan_mode_kind scan_mode = scan_mode_kind::plain;
  char quote = 0;  // the opening quote in quoted mode
  // Characters of input a quoted or parenthesised value has spanned so far,
  // its opening character, blanks and record ends included.
  std::size_t value_span = 0;
};
scan_state& scan_globals();

// Reads one value from the console unit's input record for the real element
// `target`: stores it, leaves it unchanged for a null value, or raises the
// run-time error of the fault.
void scan_list_value(float* target);

}  // namespace rtio
