// Facts about the process recorded once at start-up by process_entry.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace rt {

// Process-global; set afresh and recorded at start-up.
struct process_state {
  platform::descriptor_kind kinds[3] = {platform::descriptor_kind::character_device,
                                        platform::descriptor_kind::character_device,
                                        platform::descriptor_kind::character_device};
  std::uint16_t os_version_info = 0;  // the platform word
};
process_state& process_globals();

// The character-device test of a standard descriptor as recorded at start:
// a terminal (in any mode), a null device, another character device or a
// closed descriptor.
bool is_character_device(int descriptor);

}  // namespace rt
