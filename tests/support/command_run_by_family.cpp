// Running a command by the rules of the family that the platform in use
// names (platform::os().family()), for tests and fuzz targets, which drive
// the run-time on a fake platform of either family. It takes the place of
// rt/command_run.cpp, which links the program's own family alone.
#include "platform/platform.h"
#include "rt/command_run.h"
#include "rt/posix_command_family.h"
#include "rt/windows_command_family.h"

namespace rt {

int run_command(const char* command) {
  return platform::os().family() == platform::command_family::windows ? windows_run_command(command)
                                                                      : posix_run_command(command);
}

}  // namespace rt
