// Running a command through the command interpreter: the choice of the
// interpreter, the search for its file, the command line, and the wait.
//
// Two families of rules, chosen by platform::os().family():
// - windows: COMSPEC, else "cmd.exe" (or "command.com" when bit 15 of the
//   platform word is set); a bare name is tried in the current directory and
//   then along the semicolon-separated PATH; a name without an extension is
//   tried with ".com", ".exe", ".bat" and ".cmd".
// - posix: COMSPEC, else (or when its program cannot be started) /bin/sh -c.
//   A name without a slash is looked up along the colon-separated PATH only,
//   never in the current directory implicitly, so a file planted in the
//   working directory cannot stand in for the interpreter. No extensions are
//   tried.
// The searches (program_search.h) find the file; program_start.h starts it.
#include "rt/command_run.h"

#include <cstdint>

#include "platform/platform.h"
#include "rt/process_state.h"
#include "rt/program_search.h"

namespace rt {

namespace {

using platform::spawn_error;

constexpr std::uint16_t consumer_family_bit = 0x8000;

bool is_windows() {
  return platform::os().family() == platform::command_family::windows;
}

// Windows: a missing or refused COMSPEC program gives way to the default
// interpreter. POSIX: any failure to start it gives way to /bin/sh.
bool worth_falling_back(spawn_error error, bool windows) {
  if (!windows) return error != spawn_error::none;
  return error == spawn_error::not_found || error == spawn_error::access_denied;
}

}  // namespace

int spawn_and_wait(const char* file_name, const char* const arguments[], spawn_error& error) {
  return is_windows() ? windows_spawn_and_wait(file_name, arguments, error)
                      : posix_spawn_and_wait(file_name, arguments, error);
}

int spawn_along_path(const char* file_name, const char* const arguments[], spawn_error& error) {
  return is_windows() ? windows_spawn_along_path(file_name, arguments, error)
                      : posix_spawn_along_path(file_name, arguments, error);
}

int run_command(const char* command) {
  const bool windows = is_windows();
  spawn_error error = spawn_error::none;

  // COMSPEC first, with "/c"; when it is not set, or its program cannot be
  // started, the platform's interpreter runs the command.
  if (const char* comspec = platform::os().find_env("COMSPEC"); comspec != nullptr) {
    const char* const arguments[] = {comspec, "/c", command, nullptr};
    const int result = windows ? spawn_and_wait(comspec, arguments, error)
                               : spawn_along_path(comspec, arguments, error);
    if (!worth_falling_back(error, windows)) return result;
  }

  if (windows) {
    const bool consumer = (process_globals().os_version_info & consumer_family_bit) != 0;
    const char* interpreter = consumer ? "command.com" : "cmd.exe";
    const char* const arguments[] = {interpreter, "/c", command, nullptr};
    return spawn_along_path(interpreter, arguments, error);
  }
  const char* const arguments[] = {"/bin/sh", "-c", command, nullptr};
  return spawn_and_wait("/bin/sh", arguments, error);
}

}  // namespace rt
