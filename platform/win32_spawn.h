// Starting a child process on Win32 and waiting for it.
#pragma once

#include <windows.h>

#include "platform/platform.h"

namespace platform {

// Starts `program` (a resolved file name) with `command_line`, handles
// inherited, no creation flags, this process's environment and current
// directory and default start-up information, and waits for it without a
// time limit. A program that cannot be started gives not_found, access_denied
// or other, as the system's error says.
spawn_result win32_spawn_and_wait(const char* program, const char* command_line);

// One CreateProcessA call: CreateProcessA itself, or a scripted stand-in.
using win32_create_process_call = BOOL (*)(const char* application, char* command_line,
                                           SECURITY_ATTRIBUTES* process_security,
                                           SECURITY_ATTRIBUTES* thread_security,
                                           BOOL inherit_handles, DWORD creation_flags,
                                           void* environment, const char* current_directory,
                                           STARTUPINFOA* startup, PROCESS_INFORMATION* child);

// The same, starting the process through `create`.
spawn_result win32_spawn_and_wait(const char* program, const char* command_line,
                                  win32_create_process_call create);

// How a failed CreateProcessA (its GetLastError) is reported.
spawn_error win32_spawn_error_kind(DWORD error);

}  // namespace platform
