// Process exit: the exit-handler table, the full exit (the handlers run, last
// registered first) and the quick exit (none run).
#include "rt/shutdown.h"

#include "platform/platform.h"

namespace rt {

namespace {

// The platform's exit does not return (the interface declares it so; a
// virtual call does not carry the attribute to the compiler).
[[noreturn]] void end_process(int status) {
  platform::os().exit_process(status);
  __builtin_unreachable();
}

}  // namespace

exit_handler_table& exit_handler_globals() {
  static exit_handler_table table;
  return table;
}

void create_exit_handler_table() {
  exit_handler_globals().count = 0;
}

bool register_exit_handler(exit_handler handler) {
  exit_handler_table& table = exit_handler_globals();
  if (table.count == exit_handler_table::room) return false;
  table.entries[table.count++] = handler;
  return true;
}

void exit_with_status(int status) {
  // Last registered first. Each handler leaves the table before it runs, so
  // an exit taken from inside a handler does not run it again.
  exit_handler_table& table = exit_handler_globals();
  while (table.count > 0) {
    const exit_handler handler = table.entries[--table.count];
    if (handler != nullptr) handler();
  }
  // The run-time buffers no stream output, so there is nothing to flush.
  end_process(status);
}

void quick_exit_with_status(int status) {
  end_process(status);
}

}  // namespace rt
