// The other half of the planted include cycle.
#pragma once

#include "rtio/a.h"
