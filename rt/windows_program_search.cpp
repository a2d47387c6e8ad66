// The Windows family's program search: a bare name is tried in the current
// directory and then along the semicolon-separated PATH; a name without an
// extension is tried with ".com", ".exe", ".bat" and ".cmd".
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "rt/program_search.h"
#include "rt/program_start.h"

namespace rt {

namespace {

using platform::spawn_error;

// Windows PATH search: an element longer than this ends the search ...
constexpr std::size_t path_element_limit = 257;
// ... and so does a candidate path of this length or longer.
constexpr std::size_t path_name_limit = 260;

bool contains_any(const std::string& text, const char* characters) {
  return text.find_first_of(characters) != std::string::npos;
}

bool is_network_path(const std::string& element) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  return element.size() >= 2 && separator(element[0]) && separator(element[1]);
}

}  // namespace

// Windows: the current directory for a bare name; the extension tries for a
// name whose last component has no dot.
int windows_spawn_and_wait(const char* file_name, const char* const arguments[],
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
    return start_resolved(file, arguments, error);
  }
  for (const char* extension : {".com", ".exe", ".bat", ".cmd"}) {
    const std::string candidate = file + extension;
    if (os.file_exists(candidate.c_str())) return start_resolved(candidate, arguments, error);
  }
  error = spawn_error::not_found;
  return -1;
}

// Windows: the elements of PATH, separated by semicolons (a run counting as
// one), double quotes removed and enclosing semicolons.
int windows_spawn_along_path(const char* file_name, const char* const arguments[],
                             spawn_error& error) {
  int result = windows_spawn_and_wait(file_name, arguments, error);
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

    result = windows_spawn_and_wait(candidate.c_str(), arguments, error);
    if (error == spawn_error::none) break;
    if (error != spawn_error::not_found && !is_network_path(element)) break;
  }
  return result;
}

}  // namespace rt
