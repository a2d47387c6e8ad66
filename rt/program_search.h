// Finding and starting a program file, by the rules of each command-
// interpreter family: the Windows family (windows_program_search.cpp) and
// POSIX (posix_program_search.cpp). run_command (command_run.cpp) chooses;
// the searches start what they find through program_start.h.
#pragma once

#include "platform/platform.h"

namespace rt {

int windows_spawn_and_wait(const char* file_name, const char* const arguments[],
                           platform::spawn_error& error);
int windows_spawn_along_path(const char* file_name, const char* const arguments[],
                             platform::spawn_error& error);
int posix_spawn_and_wait(const char* file_name, const char* const arguments[],
                         platform::spawn_error& error);
int posix_spawn_along_path(const char* file_name, const char* const arguments[],
                           platform::spawn_error& error);

}  // namespace rt
