// Which os_interface the run-time talks to.
#include "platform/platform.h"

namespace platform {

namespace {
os_interface* current_os = nullptr;
}  // namespace

os_interface& os() {
  if (current_os == nullptr) current_os = &native_os();
  return *current_os;
}

os_interface& use_os(os_interface& replacement) {
  os_interface& previous = os();
  current_os = &replacement;
  return previous;
}

}  // namespace platform
