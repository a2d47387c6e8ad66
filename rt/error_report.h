// Run-time error reports: the report writer and the one error routine every
// failure goes through. The texts are in the message table.
#pragma once

namespace rt {

// Values of `statement_context`: what was running when an error was met.
inline constexpr int context_write = 2;  // output statement: ": WRITE(" unit ")"
inline constexpr int context_read = 7;   // input statement: ": READ(" unit ")"
inline constexpr int context_math = 15;  // floating-point error: ": MATH\r\n- "
inline constexpr int context_none = 16;  // outside any statement: "\r\n- "

// The name of the console unit, shown in the reports of statement contexts.
inline constexpr char console_unit_name[] = "CON";

// Process-global state of error reporting; set afresh at start-up
// (rt::process_entry).
struct error_state {
  int statement_context = context_none;  // set by every statement, kept after it ends
  bool exit_flag = false;                // set when exit processing has begun
  bool report_written = false;           // a report has been made: the status is 1
};
// Defined here so that each statement finds it without a call.
inline error_state& error_globals() {
  static error_state state;
  return state;
}

// Writes the report for `number` in `context` on standard error and ends the
// process with status 1: through the full exit, or, when exit processing has
// already begun (the exit handler's checked line end failed), at once,
// without running the exit handlers again.
[[noreturn]] void raise_runtime_error(int number, int context);

// Raises `number` in the context of the statement that runs (or ran last).
[[noreturn]] void raise_in_statement(int number);

// Writes one report, each piece in one write to descriptor 2. Ends the
// process with status 1 unless the exit flag is set, in which case it returns.
void write_error_report(int number, const char* message, int context);

}  // namespace rt
