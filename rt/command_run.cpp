// Running a command through the command interpreter: the rules of the family
// that platform::os().family() names decide the interpreter, the fallback,
// the search for its file and the form of its arguments
// (windows_command_family.h, posix_command_family.h).
#include "rt/command_run.h"

#include "platform/platform.h"
#include "rt/posix_command_family.h"
#include "rt/windows_command_family.h"

namespace rt {

int run_command(const char* command) {
  return platform::os().family() == platform::command_family::windows ? windows_run_command(command)
                                                                      : posix_run_command(command);
}

}  // namespace rt
