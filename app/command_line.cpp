// The program's command line: the answers to --help and --version.
#include "app/command_line.h"

#include <string_view>

namespace app {

namespace {

// The texts of the two options, LF line ends as in other GNU-style programs.
constexpr std::string_view help =
    "Usage: alan_hesabi [--help | --version]\n"
    "Asks for two triangles, each given by two sides and the angle between them\n"
    "in degrees, prints both areas and ends with a pause; a reply of two or more\n"
    "characters is run as a command.\n"
    "The values and the reply are read from standard input; the dialogue is\n"
    "written to standard output and error reports to standard error.\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the name and version and exit\n"
    "Any other argument is ignored.\n"
    "\n"
    "Exit status: 0 after the pause, 1 after a run-time error report.\n"
    "\n"
    "Full documentation: man alan_hesabi\n";

// The name and version, then the copyright, the licence and the warranty, as
// the GNU coding standards have them.
constexpr std::string_view version =
    "alan_hesabi " ALAN_HESABI_VERSION
    "\n"
    "Copyright (C) 2026 The alan_hesabi developers\n"
    "License MIT: see the file LICENSE, installed as the copyright file of its\n"
    "documentation.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Said on standard error when the text could not be written.
constexpr std::string_view write_error = "alan_hesabi: write error";

}  // namespace

command_line_request read_command_line(int argc, const char* const argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return command_line_request::show_help;
    if (argument == "--version") return command_line_request::show_version;
  }
  return command_line_request::run_dialogue;
}

int answer_command_line(platform::os_interface& os, command_line_request request) {
  // As for the dialogue: a reader that has gone fails the write (status 1)
  // instead of ending the process by a signal.
  os.prepare_process();
  const std::string_view text = request == command_line_request::show_help ? help : version;
  // The platform moves every byte or fails, so the text is one write; a
  // count short of the text is a failure all the same.
  const platform::transfer_result r = os.write(1, text.data(), text.size());
  const bool whole =
      r.error == platform::transfer_error::none && r.count == static_cast<long>(text.size());
  if (whole) return 0;
  // One line on standard error, with the system's reason when it gives one;
  // whether it can be written changes nothing.
  char line[256];
  std::size_t n = write_error.copy(line, sizeof line - 1);
  const char* reason =
      r.error == platform::transfer_error::none ? nullptr : os.last_write_failure();
  if (reason != nullptr) {
    for (const char* p = ": "; *p != '\0' && n < sizeof line - 1; ++p) line[n++] = *p;
    for (const char* p = reason; *p != '\0' && n < sizeof line - 1; ++p) line[n++] = *p;
  }
  line[n++] = '\n';
  os.write(2, line, n);
  return 1;
}

}  // namespace app
