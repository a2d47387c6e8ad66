// Starting a program file that a search has found: the command line built
// from its arguments, the start and the wait. The program searches
// (program_search.h) call it; it calls only the platform.
#pragma once

#include <string>

#include "platform/platform.h"

namespace rt {

// Starts the resolved file with `arguments` and waits: the exit code, or -1
// with `error` set. An argument block of 32767 bytes or more is refused
// before any process is created.
int start_resolved(const std::string& file, const char* const arguments[],
                   platform::spawn_error& error);

}  // namespace rt
