// Finding and starting a program file, by the rules of each command-
// interpreter family: the Windows family (windows_program_search.cpp) and
// POSIX (posix_program_search.cpp). run_command (command_run.cpp) chooses.
#pragma once

#include <string>

#include "platform/platform.h"

namespace rt {

// Starts the resolved file with `arguments` and waits: the exit code, or -1
// with `error` set. An argument block of 32767 bytes or more is refused
// before any process is created.
int start_resolved(const std::string& file, const char* const arguments[],
                   platform::spawn_error& error);

int windows_spawn_and_wait(const char* file_name, const char* const arguments[],
                           platform::spawn_error& error);
int windows_spawn_along_path(const char* file_name, const char* const arguments[],
                             platform::spawn_error& error);
int posix_spawn_and_wait(const char* file_name, const char* const arguments[],
                         platform::spawn_error& error);
int posix_spawn_along_path(const char* file_name, const char* const arguments[],
                           platform::spawn_error& error);

}  // namespace rt
