// The Windows family's rules: COMSPEC first, with "/c"; when it is not set,
// or its program is missing or refused, "cmd.exe" (or "command.com" when bit
// 15 of the platform word is set). A bare name is tried in the current
// directory and then along the semicolon-separated PATH; a name without an
// extension is tried with ".com", ".exe", ".bat" and ".cmd". The program gets
// its arguments joined into one command line.
#include "rt/windows_command_family.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "rt/process_state.h"
#include "rt/program_start.h"

namespace rt {

namespace {

using platform::spawn_error;

// Windows PATH search: an element longer than this ends the search ...
constexpr std::size_t path_element_limit = 257;
// ... and so does a candidate path of this length or longer.
constexpr std::size_t path_name_limit = 260;

constexpr std::uint16_t consumer_family_bit = 0x8000;

bool contains_any(const std::string& text, const char* characters) {
  return text.find_first_of(characters) != std::string::npos;
}

bool is_network_path(const std::string& element) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  return element.size() >= 2 && separator(element[0]) && separator(element[1]);
}

}  // namespace

// The current directory for a bare name; the extension tries for a name whose
// last component has no dot.
int windows_start_program(const char* file_name, const char* const arguments[],
                          spawn_error& error) {
  std::string file = file_name;
  if (!contains_any(file, "\\/:")) file.insert(0, ".\\");

  std::size_t start = file.find_last_of("\\/");
  if (start == std::string::npos) start = file.find(':');
  if (start == std::string::npos) start = 0;

  platform::os_interface& os = platform::os();
  if (file.find('.', start) != std::string::npos) {
    if (!os.file_exists(file.c_str())) {
      error = spawn_error::not_found;
      return -1;
    }
    return start_with_command_line(file.c_str(), arguments, error);
  }
  for (const char* extension : {".com", ".exe", ".bat", ".cmd"}) {
    const std::string candidate = file + extension;
    if (os.file_exists(candidate.c_str()))
      return start_with_command_line(candidate.c_str(), arguments, error);
  }
  error = spawn_error::not_found;
  return -1;
}

// The elements of PATH, separated by semicolons (a run counting as one),
// double quotes removed and enclosing semicolons.
int windows_start_along_path(const char* file_name, const char* const arguments[],
                             spawn_error& error) {
  int result = windows_start_program(file_name, arguments, error);
  const char* path = nullptr;
  if (error != spawn_error::not_found || std::strchr(file_name, '/') != nullptr ||
      (path = platform::os().find_env("PATH")) == nullptr) {
    return result;
  }

  const char* p = path;
  for (;;) {
    while (*p == ';') ++p;
    if (*p == '\0') break;
    std::string element;
    bool quoted = false;
    for (; *p != '\0' && (quoted || *p != ';'); ++p) {
      if (*p == '"') {
        quoted = !quoted;
      } else {
        element += *p;
      }
    }
    if (element.size() > path_element_limit) break;

    std::string candidate = element;
    if (candidate.empty() || (candidate.back() != '\\' && candidate.back() != '/')) {
      candidate += '\\';
    }
    candidate += file_name;
    if (candidate.size() >= path_name_limit) break;

    result = windows_start_program(candidate.c_str(), arguments, error);
    if (error == spawn_error::none) break;
    if (error != spawn_error::not_found && !is_network_path(element)) break;
  }
  return result;
}

int windows_run_command(const char* command) {
  spawn_error error = spawn_error::none;
  if (const char* comspec = platform::os().find_env("COMSPEC"); comspec != nullptr) {
    const char* const arguments[] = {comspec, "/c", command, nullptr};
    const int result = windows_start_program(comspec, arguments, error);
    if (error != spawn_error::not_found && error != spawn_error::access_denied) return result;
  }
  const bool consumer = (process_globals().os_version_info & consumer_family_bit) != 0;
  const char* interpreter = consumer ? "command.com" : "cmd.exe";
  const char* const arguments[] = {interpreter, "/c", command, nullptr};
  return windows_start_along_path(interpreter, arguments, error);
}

}  // namespace rt
