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

constexpr std::string_view version = "alan_hesabi " ALAN_HESABI_VERSION "\n";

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
  return whole ? 0 : 1;
}

}  // namespace app
