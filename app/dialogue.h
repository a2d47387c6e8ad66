// The main dialogue.
#pragma once

namespace app {

// Banner, two triangles read, both areas printed, the closing pause. Returns 0.
int alan_hesabi();

}  // namespace app
