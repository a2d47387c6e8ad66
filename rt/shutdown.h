// Process exit: the exit-handler table, the full and the quick exit.
#pragma once

namespace rt {

using exit_handler = void (*)();

// The exit-handler table, process-global, in static storage: room for 32
// handlers, of which start-up registers one (the console's close-down).
struct exit_handler_table {
  static constexpr int room = 32;
  exit_handler entries[room] = {};
  int count = 0;
};
exit_handler_table& exit_handler_globals();

// Creates the exit-handler table empty (start-up; any earlier entries are
// dropped).
void create_exit_handler_table();

// Appends a handler; handlers run last registered first. Returns false when
// the table is full.
bool register_exit_handler(exit_handler handler);

// Full exit: runs the exit handlers, then ends the process.
[[noreturn]] void exit_with_status(int status);

// Quick exit: ends the process at once; runs no handler.
[[noreturn]] void quick_exit_with_status(int status);

}  // namespace rt
