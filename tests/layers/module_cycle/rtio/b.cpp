// The source of the other half of the planted module cycle: its own header,
// which is no cycle, and a.h, which closes the cycle between the modules.
#include "rtio/b.h"

#include "rtio/a.h"
