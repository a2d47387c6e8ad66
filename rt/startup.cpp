// Process start-up: the entry point and the initialisers in their fixed
// order.
//
// Start-up is also the one place where the process-global state is set
// afresh, layer by layer, as a new process has it: the platform's by
// os_interface::prepare_process, the run-time base's in process_entry below,
// the console I/O's by rtio::reset_console_io_state, the first step of the
// run-time's initialiser. A test process can so run the run-time many times
// against a fake platform, each run starting alike.
#include "rt/startup.h"

#include "rt/error_report.h"
#include "rt/fp_traps.h"
#include "rt/process_state.h"
#include "rt/shutdown.h"

namespace rt {

void process_entry(platform::os_interface& os, initialiser runtime_initialise,
                   main_program program) {
  // The platform: the one given, with its own state as a new process has it.
  platform::use_os(os);
  os.prepare_process();

  // The outermost exception frame is realised by the exception translation
  // that deliver_pending_fp_exception runs (fp_traps.cpp): nothing else in
  // this process raises a platform exception that the run-time handles.

  // The run-time base's state, each piece afresh. First error reporting: no
  // statement has run, no report is made, exit processing has not begun.
  error_globals() = error_state{};

  // The platform word, and the descriptor table: the kind of each standard
  // descriptor, recorded once. The heap, the code page, the command line and
  // the environment need no preparation here: the environment is asked of
  // the platform by name.
  process_state& process = process_globals();
  process = process_state{};
  process.os_version_info = os.os_version_info();
  for (int descriptor = 0; descriptor < 3; ++descriptor)
    process.kinds[descriptor] = os.kind_of(descriptor);

  // The initialisers, in order: the floating-point package (its state as a
  // new process has it, then 53-bit precision, nothing pending), the
  // exit-handler table (empty), then the run-time, which sets the console
  // I/O's state afresh before it makes the console records.
  initialise_fp_package();
  create_exit_handler_table();
  runtime_initialise();

  exit_with_status(program());
}

}  // namespace rt
