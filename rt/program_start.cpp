// Starting a resolved program file: the arguments joined into the command
// line for platforms that pass one line, the argument-block limit, the start
// and the wait. The child gets the argument vector itself as well.
#include "rt/program_start.h"

#include <cstddef>
#include <cstring>

namespace rt {

namespace {

using platform::spawn_error;

// An argument block (each argument with a terminating zero, plus two) of this
// many bytes or more is refused before any process is created.
constexpr std::size_t argument_block_limit = 32767;

// The arguments joined with single blanks; false when the argument block
// would reach the limit.
bool build_command_line(const char* const arguments[], std::string& line) {
  std::size_t block = 2;
  line.clear();
  for (int i = 0; arguments[i] != nullptr; ++i) {
    const std::size_t length = std::strlen(arguments[i]);
    block += length + 1;
    if (block >= argument_block_limit) return false;
    if (i > 0) line += ' ';
    line.append(arguments[i], length);
  }
  return true;
}

}  // namespace

int start_resolved(const std::string& file, const char* const arguments[], spawn_error& error) {
  std::string line;
  if (!build_command_line(arguments, line)) {
    error = spawn_error::other;
    return -1;
  }
  const platform::spawn_result result =
      platform::os().spawn_and_wait(file.c_str(), arguments, line.c_str());
  error = result.error;
  return result.error == spawn_error::none ? result.exit_code : -1;
}

}  // namespace rt
