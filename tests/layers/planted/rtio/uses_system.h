// A planted fault for the include check: a system header outside platform/.
#pragma once

#include <unistd.h>
