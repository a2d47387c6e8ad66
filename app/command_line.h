// The program's command line: the two GNU-style options --help and
// --version. Every other argument is ignored, and the dialogue runs.
#pragma once

#include "platform/platform.h"

namespace app {

enum class command_line_request { run_dialogue, show_help, show_version };

// The first argument that is exactly "--help" or "--version" decides; with
// neither among them, the dialogue runs.
command_line_request read_command_line(int argc, const char* const argv[]);

// Writes the text of `request` (help or version) to standard output through
// `os`, without starting the run-time; the process is prepared as for the
// dialogue first. Returns the exit status: 0, or 1 when standard output did
// not take the whole text (a reader that has gone included).
int answer_command_line(platform::os_interface& os, command_line_request request);

}  // namespace app
