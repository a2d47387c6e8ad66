// Starting a resolved program file: the argument-block limit, the command
// line for systems that pass one line, the start and the wait.
#include "rt/program_start.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace rt {

namespace {

using platform::spawn_error;

// An argument block (each argument with a terminating zero, plus two) of this
// many bytes or more is refused before any process is created.
constexpr std::size_t argument_block_limit = 32767;

bool argument_block_fits(const char* const arguments[]) {
  std::size_t block = 2;
  for (int i = 0; arguments[i] != nullptr; ++i) {
    block += std::strlen(arguments[i]) + 1;
    if (block >= argument_block_limit) return false;
  }
  return true;
}

std::string joined_command_line(const char* const arguments[]) {
  std::string line;
  for (int i = 0; arguments[i] != nullptr; ++i) {
    if (i > 0) line += ' ';
    line += arguments[i];
  }
  return line;
}

int outcome(const platform::spawn_result& result, spawn_error& error) {
  error = result.error;
  return result.error == spawn_error::none ? result.exit_code : -1;
}

}  // namespace

int start_with_arguments(const char* file, const char* const arguments[], spawn_error& error) {
  if (!argument_block_fits(arguments)) {
    error = spawn_error::other;
    return -1;
  }
  return outcome(platform::os().spawn_with_arguments(file, arguments), error);
}

int start_with_command_line(const char* file, const char* const arguments[], spawn_error& error) {
  if (!argument_block_fits(arguments)) {
    error = spawn_error::other;
    return -1;
  }
  const std::string line = joined_command_line(arguments);
  return outcome(platform::os().spawn_with_command_line(file, line.c_str()), error);
}

}  // namespace rt
