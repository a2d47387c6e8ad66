// A planted fault for the include check: an include in quotes that names no
// file of the five folders.
#pragma once

#include "tests/support/fake_os.h"
