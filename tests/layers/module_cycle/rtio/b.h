// The header of the other half of the planted module cycle: it includes
// nothing.
#pragma once
