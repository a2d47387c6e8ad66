// Running a command line through the command interpreter.
#pragma once

#include "platform/platform.h"

namespace rt {

// Runs `command` through the interpreter and waits; the interpreter's exit
// code, or -1 when none could be started.
int run_command(const char* command);

// Starts one program file and waits; its exit code, or -1 with `error` set.
int spawn_and_wait(const char* file_name, const char* const arguments[],
                   platform::spawn_error& error);

// Like spawn_and_wait, but searches the PATH directories when not found.
int spawn_along_path(const char* file_name, const char* const arguments[],
                     platform::spawn_error& error);

}  // namespace rt
