// How the POSIX implementation sorts a failed write into the kinds the
// run-time tells apart.
#pragma once

#include "platform/platform.h"

namespace platform {

// The kind of a write that failed with `error_number` (an errno value) on a
// descriptor that is, or is not, open.
transfer_error write_error_kind(int error_number, bool descriptor_open);

}  // namespace platform
