// A planted fault for the include check: edit/ reaching into rt/.
#pragma once

#include "rt/base.h"
