// Process start-up: the entry point and the initialisers in their fixed
// order.
//
// Every run starts from fresh state, so that a test process can run the
// run-time many times against a fake platform.
#include "rt/startup.h"

#include "rt/error_report.h"
#include "rt/fp_traps.h"
#include "rt/process_state.h"
#include "rt/shutdown.h"

namespace rt {

void process_entry(platform::os_interface& os, initialiser runtime_initialise,
                   main_program program) {
  platform::use_os(os);
  os.prepare_process();
  error_globals() = error_state{};

  // The outermost exception frame is realised by the exception translation
  // that deliver_pending_fp_exception runs (fp_traps.cpp): nothing else in
  // this process raises a platform exception that the run-time handles.

  // The platform word.
  process_state& process = process_globals();
  process = process_state{};
  process.os_version_info = os.os_version_info();

  // The descriptor table: the kind of each standard descriptor, recorded
  // once. The heap, the code page, the command line and the environment need
  // no preparation here: the environment is asked of the platform by name.
  for (int descriptor = 0; descriptor < 3; ++descriptor)
    process.kinds[descriptor] = os.kind_of(descriptor);

  // The initialisers, in order: the floating-point package (53-bit
  // precision, nothing pending), the exit-handler table, then the run-time.
  initialise_fp_package();
  create_exit_handler_table();
  runtime_initialise();

  exit_with_status(program());
}

}  // namespace rt
