// The POSIX family's rules: COMSPEC first, with "/c"; when it is not set, or
// its program cannot be started for any reason, /bin/sh -c runs the command.
// A name without a slash is looked up along the colon-separated PATH only,
// never in the current directory implicitly, so a file planted in the working
// directory cannot stand in for the interpreter. No extensions are tried. The
// program gets its arguments as an argument vector.
#include "rt/posix_command_family.h"

#include <cstring>

#include "platform/platform.h"
#include "platform/posix_names.h"
#include "rt/program_start.h"

namespace rt {

namespace {

using platform::spawn_error;

// A bare name along the colon-separated PATH. Empty elements, which would
// mean the current directory, are skipped. Each candidate is composed in a
// buffer on the stack and asked of the file system (a regular file that may
// be executed), and only the first one found is started. A candidate of
// platform::posix_path_limit bytes or more, which no system call takes, is
// skipped.
int start_along_path(const char* file_name, const char* const arguments[], spawn_error& error) {
  if (std::strchr(file_name, '/') != nullptr) {
    return posix_start_program(file_name, arguments, error);
  }
  platform::os_interface& os = platform::os();
  const char* path = os.find_env("PATH");
  const std::size_t name_length = std::strlen(file_name);
  char candidate[platform::posix_path_limit];
  for (const char* p = path; p != nullptr && *p != '\0';) {
    const char* end = std::strchr(p, ':');
    if (end == nullptr) end = p + std::strlen(p);
    const std::size_t element_length = static_cast<std::size_t>(end - p);
    // The element, a slash unless it ends in one, the name and a zero.
    if (element_length != 0 && element_length + 1 + name_length < sizeof candidate) {
      std::memcpy(candidate, p, element_length);
      std::size_t n = element_length;
      if (candidate[n - 1] != '/') candidate[n++] = '/';
      std::memcpy(candidate + n, file_name, name_length + 1);
      if (os.program_file_exists(candidate)) {
        return start_with_arguments(candidate, arguments, error);
      }
    }
    p = *end == ':' ? end + 1 : end;
  }
  error = spawn_error::not_found;
  return -1;
}

}  // namespace

int posix_start_program(const char* file_name, const char* const arguments[], spawn_error& error) {
  if (std::strchr(file_name, '/') == nullptr) {
    error = spawn_error::not_found;
    return -1;
  }
  return start_with_arguments(file_name, arguments, error);
}

int posix_run_command(const char* command) {
  spawn_error error = spawn_error::none;
  if (const char* comspec = platform::os().find_env("COMSPEC"); comspec != nullptr) {
    const char* const arguments[] = {comspec, "/c", command, nullptr};
    const int result = start_along_path(comspec, arguments, error);
    if (error == spawn_error::none) return result;
  }
  const char* const arguments[] = {platform::posix_shell, "-c", command, nullptr};
  return posix_start_program(platform::posix_shell, arguments, error);
}

}  // namespace rt
