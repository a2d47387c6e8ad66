// The POSIX program search: a name with a slash is started as it stands; a
// bare name is looked up along the colon-separated PATH only, never in the
// current directory implicitly, and no extensions are tried.
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "rt/program_search.h"
#include "rt/program_start.h"

namespace rt {

using platform::spawn_error;

// POSIX: only a name with a slash is started; a bare name is not looked up in
// the current directory.
int posix_spawn_and_wait(const char* file_name, const char* const arguments[], spawn_error& error) {
  if (std::strchr(file_name, '/') == nullptr) {
    error = spawn_error::not_found;
    return -1;
  }
  return start_resolved(file_name, arguments, error);
}

// POSIX: a bare name along the colon-separated PATH. Empty elements, which
// would mean the current directory, are skipped. Each candidate is asked of
// the file system (a regular file that may be executed), and only the first
// one found is started.
int posix_spawn_along_path(const char* file_name, const char* const arguments[],
                           spawn_error& error) {
  if (std::strchr(file_name, '/') != nullptr) {
    return posix_spawn_and_wait(file_name, arguments, error);
  }
  platform::os_interface& os = platform::os();
  const char* path = os.find_env("PATH");
  std::string candidate;
  for (const char* p = path; p != nullptr && *p != '\0';) {
    const char* end = std::strchr(p, ':');
    if (end == nullptr) end = p + std::strlen(p);
    if (end != p) {
      candidate.assign(p, end);
      if (candidate.back() != '/') candidate += '/';
      candidate += file_name;
      if (os.program_file_exists(candidate.c_str())) {
        return start_resolved(candidate, arguments, error);
      }
    }
    p = *end == ':' ? end + 1 : end;
  }
  error = spawn_error::not_found;
  return -1;
}

}  // namespace rt
