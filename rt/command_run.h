// Running a command line through the command interpreter.
#pragma once

namespace rt {

// Runs `command` through the interpreter, by the rules of the platform's
// command family, and waits; the interpreter's exit code, or -1 when none
// could be started.
int run_command(const char* command);

}  // namespace rt
