// The run-time's error messages: each error number with its fixed text.
#pragma once

namespace rt {

struct runtime_message_entry {
  int number;
  const char* text;
};

// Every entry the run-time can show, in ascending order of number.
extern const runtime_message_entry runtime_message_table[];
extern const int runtime_message_count;

}  // namespace rt
