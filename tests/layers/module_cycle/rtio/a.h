// A planted fault for the include check: a module cycle that no single file
// shows. a.h includes b.h, and b.cpp includes a.h, so the module rtio/a uses
// rtio/b and rtio/b uses rtio/a, while the files include each other in no
// cycle.
#pragma once

#include "rtio/b.h"
