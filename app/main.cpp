// The program's entry point.
#include "app/command_line.h"
#include "app/dialogue.h"
#include "platform/platform.h"
#include "rt/startup.h"
#include "rtio/console_setup.h"

// Settles the command line before process_entry, so a --help or --version run returns its write
// status from main and never enters the dialogue.
int main(int argc, char* argv[]) {
  const app::command_line_request request = app::read_command_line(argc, argv);
  if (request != app::command_line_request::run_dialogue) {
    return app::answer_command_line(platform::native_os(), request);
  }
  rt::process_entry(platform::native_os(), rtio::runtime_initialise, app::alan_hesabi);
}
