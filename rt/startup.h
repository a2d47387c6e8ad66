// Process start-up: the entry point and the run-time's initialiser.
#pragma once

#include "platform/platform.h"

namespace rt {

using main_program = int (*)();

// Prepares the process on `os`, initialises the run-time in its fixed order,
// calls `program` and takes the full exit with its result.
[[noreturn]] void process_entry(platform::os_interface& os, main_program program);

// The run-time's initialiser: console units, floating-point traps, exit handler.
void runtime_initialise();

}  // namespace rt
