// Run-time error reports: one routine that every failure goes through, and
// the writer of the report's exact bytes on standard error.
//
// A report never allocates and does no floating-point work, so it can be made
// when memory is exhausted or while a floating-point exception is pending.
#include "rt/error_report.h"

#include <cstring>

#include "rt/descriptor_io.h"
#include "rt/message_table.h"
#include "rt/shutdown.h"

namespace rt {

namespace {

constexpr int standard_error = 2;

void put(const char* text, long length) {
  // Unchecked: a report that standard error refuses is lost, the exit stays.
  write_handle_bytes(standard_error, text, length);
}

void put(const char* text) {
  put(text, static_cast<long>(std::strlen(text)));
}

// The context text that follows the error number. Only the contexts that
// this system has are known; any other value is shown like "no statement",
// without a unit name.
const char* context_text(int context) {
  switch (context) {
    case context_write:
      return ": WRITE(";
    case context_read:
      return ": READ(";
    case context_math:
      return ": MATH\r\n- ";
    default:
      return "\r\n- ";
  }
}

bool shows_unit_name(int context) {
  return context == context_write || context == context_read;
}

}  // namespace

void write_error_report(int number, const char* message, int context) {
  if (message == nullptr) message = "";
  error_globals().report_written = true;

  // The class letter and the number as exactly four digits, e.g. "F6501".
  char code[5];
  const int shown = number < 0 ? 0 : number % 10000;
  code[0] = context == context_math ? 'M' : 'F';
  code[1] = static_cast<char>('0' + shown / 1000);
  code[2] = static_cast<char>('0' + shown / 100 % 10);
  code[3] = static_cast<char>('0' + shown / 10 % 10);
  code[4] = static_cast<char>('0' + shown % 10);

  put("\r\n", 2);
  put("run-time error ");
  put(code, sizeof code);
  put(context_text(context));
  if (shows_unit_name(context)) {
    put(console_unit_name);
    put(message[0] != '\0' ? ")\r\n- " : ")\r\n");
  }
  put(message);
  put("\r\n", 2);

  if (error_globals().exit_flag) return;  // exit processing is already under way
  exit_with_status(1);
}

void raise_runtime_error(int number, int context) {
  write_error_report(number, runtime_message(number), context);
  // Reached only when exit processing has already begun: the exit handler's
  // line end failed to write. The process ends without running the handlers
  // a second time.
  quick_exit_with_status(1);
}

void raise_in_statement(int number) {
  raise_runtime_error(number, error_globals().statement_context);
}

}  // namespace rt
