// Process exit: the exit-handler table, the full and the quick exit and the
// fatal start-up messages.
#pragma once

namespace rt {

using exit_handler = void (*)();

// Creates the exit-handler table empty (start-up; any earlier entries are
// dropped).
void create_exit_handler_table();

// Appends a handler; handlers run last registered first. Returns false when
// the table cannot grow.
bool register_exit_handler(exit_handler handler);

// Full exit: runs the exit handlers, then ends the process.
[[noreturn]] void exit_with_status(int status);

// Quick exit: ends the process at once; runs no handler.
[[noreturn]] void quick_exit_with_status(int status);

// Writes "\r\n", "runtime error " and the fatal message `number` on standard
// error and takes the quick exit with status 255.
[[noreturn]] void fatal_startup_error(int number);

}  // namespace rt
