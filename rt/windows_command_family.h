// The Windows family of command-interpreter rules.
#pragma once

#include "platform/platform.h"

namespace rt {

// Runs `command` through COMSPEC with "/c", else (or when its program is
// missing or refused) through "cmd.exe", or "command.com" when bit 15 of the
// platform word is set, and waits: the exit code, or -1.
int windows_run_command(const char* command);

// Starts a program file and waits: a bare name is tried in the current
// directory, a name without an extension with ".com", ".exe", ".bat" and
// ".cmd". The exit code, or -1 with `error` set.
int windows_start_program(const char* file_name, const char* const arguments[],
                          platform::spawn_error& error);

// Like windows_start_program, then along the semicolon-separated PATH when
// the file was not found.
int windows_start_along_path(const char* file_name, const char* const arguments[],
                             platform::spawn_error& error);

}  // namespace rt
