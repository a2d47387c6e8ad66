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

// No file name of the system is longer than this (a path holds at most
// 32,767 characters), so a longer one is not found, and not asked for.
constexpr std::size_t longest_file_name = 32767;

constexpr std::uint16_t consumer_family_bit = 0x8000;

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool is_network_path(const char* element, std::size_t length) {
  return length >= 2 && is_separator(element[0]) && is_separator(element[1]);
}

}  // namespace

// The current directory for a bare name; the extension tries for a name whose
// last component has no dot. The name is composed in a buffer on the stack:
// ".\" in front, the extension after.
int windows_start_program(const char* file_name, const char* const arguments[],
                          spawn_error& error) {
  const std::size_t prefix = std::strpbrk(file_name, "\\/:") == nullptr ? 2 : 0;
  const std::size_t length = prefix + std::strlen(file_name);
  if (length > longest_file_name) {
    error = spawn_error::not_found;
    return -1;
  }
  char file[longest_file_name + sizeof ".com"];
  std::memcpy(file, ".\\", prefix);
  std::memcpy(file + prefix, file_name, length - prefix + 1);

  // The last component starts after the last separator, else at the first
  // colon, else at the start.
  std::size_t start = length;
  while (start > 0 && !is_separator(file[start - 1])) --start;
  if (start == 0) {
    const char* colon = std::strchr(file, ':');
    if (colon != nullptr) start = static_cast<std::size_t>(colon - file);
  } else {
    --start;
  }

  platform::os_interface& os = platform::os();
  if (std::strchr(file + start, '.') != nullptr) {
    if (!os.file_exists(file)) {
      error = spawn_error::not_found;
      return -1;
    }
    return start_with_command_line(file, arguments, error);
  }
  static constexpr const char* extensions[] = {".com", ".exe", ".bat", ".cmd"};
  for (const char* extension : extensions) {
    std::memcpy(file + length, extension, sizeof ".com");
    if (os.file_exists(file)) return start_with_command_line(file, arguments, error);
  }
  error = spawn_error::not_found;
  return -1;
}

// The elements of PATH, separated by semicolons (a run counting as one),
// double quotes removed and enclosing semicolons. Each candidate is composed
// in a buffer on the stack; an element too long, or a candidate, ends the
// search.
int windows_start_along_path(const char* file_name, const char* const arguments[],
                             spawn_error& error) {
  int result = windows_start_program(file_name, arguments, error);
  const char* path = nullptr;
  if (error != spawn_error::not_found || std::strchr(file_name, '/') != nullptr ||
      (path = platform::os().find_env("PATH")) == nullptr) {
    return result;
  }

  const std::size_t name_length = std::strlen(file_name);
  char candidate[path_name_limit];
  const char* p = path;
  for (;;) {
    while (*p == ';') ++p;
    if (*p == '\0') break;
    // The element, its quotes taken out, into the candidate's buffer.
    std::size_t length = 0;
    bool quoted = false;
    for (; *p != '\0' && (quoted || *p != ';'); ++p) {
      if (*p == '"') {
        quoted = !quoted;
      } else {
        if (length == path_element_limit) return result;  // too long: the search ends
        candidate[length++] = *p;
      }
    }
    const std::size_t element_length = length;
    if (length == 0 || !is_separator(candidate[length - 1])) candidate[length++] = '\\';
    if (length + name_length >= path_name_limit) return result;
    std::memcpy(candidate + length, file_name, name_length + 1);

    result = windows_start_program(candidate, arguments, error);
    if (error == spawn_error::none) break;
    if (error != spawn_error::not_found && !is_network_path(candidate, element_length)) break;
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
