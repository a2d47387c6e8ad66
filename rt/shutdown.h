// Process exit: the exit-handler table, the full and the quick exit.
#pragma once

namespace rt {

using exit_handler = void (*)();

// The exit-handler table, process-global. The first 32 handlers live in
// static storage, so registering them cannot fail; beyond that the table
// moves to the heap and doubles when full. Not copied: `entries` may point
// into the table itself; create_exit_handler_table empties it.
struct exit_handler_table {
  static constexpr int static_room = 32;
  exit_handler_table() = default;
  exit_handler_table(const exit_handler_table&) = delete;
  exit_handler_table& operator=(const exit_handler_table&) = delete;

  exit_handler fixed[static_room] = {};
  exit_handler* entries = fixed;
  int capacity = static_room;
  int count = 0;
};
exit_handler_table& exit_handler_globals();

// Creates the exit-handler table empty (start-up; any earlier entries are
// dropped, and a grown table goes back to its static room).
void create_exit_handler_table();

// Appends a handler; handlers run last registered first. Returns false when
// the table cannot grow.
bool register_exit_handler(exit_handler handler);

// Full exit: runs the exit handlers, then ends the process.
[[noreturn]] void exit_with_status(int status);

// Quick exit: ends the process at once; runs no handler.
[[noreturn]] void quick_exit_with_status(int status);

}  // namespace rt
