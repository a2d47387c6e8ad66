// Process start-up: the entry point, which runs the initialisers in their
// fixed order.
#pragma once

#include "platform/platform.h"

namespace rt {

using main_program = int (*)();
using initialiser = void (*)();

// Prepares the process on `os`, initialises the run-time in its fixed order
// (the floating-point package, the exit-handler table, then
// `runtime_initialise`, which the program's entry passes in from the layer of
// the console I/O), calls `program` and takes the full exit with its result.
// Every piece of process-global state is set afresh on the way, as a new
// process has it, whatever an earlier run in this process left.
[[noreturn]] void process_entry(platform::os_interface& os, initialiser runtime_initialise,
                                main_program program);

}  // namespace rt
