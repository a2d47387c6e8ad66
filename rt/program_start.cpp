// Starting a resolved program file: the argument-block limit, the command
// line for systems that pass one line, the start and the wait.
#include "rt/program_start.h"

#include <cstddef>
#include <cstring>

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

// The arguments joined with single blanks into `line`. An argument block
// that fits makes a line shorter than it (a blank for each zero but the
// last), so the line fits a buffer of the block's limit.
void join_command_line(const char* const arguments[], char (&line)[argument_block_limit]) {
  std::size_t n = 0;
  for (int i = 0; arguments[i] != nullptr; ++i) {
    if (i > 0) line[n++] = ' ';
    const std::size_t length = std::strlen(arguments[i]);
    std::memcpy(line + n, arguments[i], length);
    n += length;
  }
  line[n] = '\0';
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
  char line[argument_block_limit];
  join_command_line(arguments, line);
  return outcome(platform::os().spawn_with_command_line(file, line), error);
}

}  // namespace rt
