// Starting a child process on Win32 and waiting for it: CreateProcessA, then
// WaitForSingleObject and GetExitCodeProcess.
#include "platform/win32_spawn.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace platform {

namespace {

BOOL system_create_process(const char* application, char* command_line,
                           SECURITY_ATTRIBUTES* process_security,
                           SECURITY_ATTRIBUTES* thread_security, BOOL inherit_handles,
                           DWORD creation_flags, void* environment, const char* current_directory,
                           STARTUPINFOA* startup, PROCESS_INFORMATION* child) {
  return CreateProcessA(application, command_line, process_security, thread_security,
                        inherit_handles, creation_flags, environment, current_directory, startup,
                        child);
}

}  // namespace

spawn_error win32_spawn_error_kind(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return spawn_error::not_found;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return spawn_error::access_denied;
    default:
      return spawn_error::other;
  }
}

spawn_result win32_spawn_and_wait(const char* program, const char* command_line) {
  return win32_spawn_and_wait(program, command_line, system_create_process);
}

spawn_result win32_spawn_and_wait(const char* program, const char* command_line,
                                  win32_create_process_call create) {
  // CreateProcessA may write into the command line, so it gets a copy.
  std::vector<char> line(command_line, command_line + std::strlen(command_line) + 1);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // Handles inherited, so that the command has this process's standard
  // handles; no creation flags, this environment and current directory.
  if (!create(program, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
              &child)) {
    return {-1, win32_spawn_error_kind(GetLastError())};
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  const BOOL got = GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  if (!got) return {-1, spawn_error::other};
  return {static_cast<int>(code), spawn_error::none};
}

}  // namespace platform
