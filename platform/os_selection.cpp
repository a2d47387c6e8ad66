// Which os_interface the run-time talks to.
#include "platform/platform.h"

namespace platform {

namespace {
// The current platform, process-global: the native implementation until
// use_os installs another. Start-up (rt::process_entry) installs the one it
// is given; tests install their fake for the run.
os_interface* current_platform = nullptr;
}  // namespace

os_interface& os() {
  if (current_platform == nullptr) current_platform = &native_os();
  return *current_platform;
}

os_interface& use_os(os_interface& replacement) {
  os_interface& previous = os();
  current_platform = &replacement;
  return previous;
}

}  // namespace platform
