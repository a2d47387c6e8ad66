// A planted fault for the include check: a.h and b.h include each other.
#pragma once

#include "rtio/b.h"
