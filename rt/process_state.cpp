// Facts about the process recorded once at start-up.
#include "rt/process_state.h"

namespace rt {

process_state& process_globals() {
  static process_state state;
  return state;
}

bool is_character_device(int descriptor) {
  if (descriptor < 0 || descriptor > 2) return true;  // no such standard handle: counts as a device
  const platform::descriptor_kind kind = process_globals().kinds[descriptor];
  return kind == platform::descriptor_kind::character_device ||
         kind == platform::descriptor_kind::not_open;
}

}  // namespace rt
