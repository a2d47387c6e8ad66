// Running a command through the command interpreter by the rules of the
// family of the system the program is built for: windows_command_family.h on
// Windows, posix_command_family.h elsewhere, so that a program carries its
// own family's rules alone. Tests and fuzz targets, which try both families
// on a fake platform, link tests/support/command_run_by_family.cpp in place
// of this file.
#include "rt/command_run.h"

#if defined(_WIN32)
#include "rt/windows_command_family.h"
#else
#include "rt/posix_command_family.h"
#endif

namespace rt {

int run_command(const char* command) {
#if defined(_WIN32)
  return windows_run_command(command);
#else
  return posix_run_command(command);
#endif
}

}  // namespace rt
