// Which os_interface the run-time talks to.
#include "platform/platform.h"

namespace platform {

namespace detail {
os_interface* current_platform = nullptr;
}  // namespace detail

os_interface& use_os(os_interface& replacement) {
  os_interface& previous = os();
  detail::current_platform = &replacement;
  return previous;
}

}  // namespace platform
