// A header of the run-time base, for the planted fault beside it.
#pragma once
