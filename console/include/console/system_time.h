// The machine's own clocks, for the hosts that run in real time.
#pragma once

#include "console/host.h"

namespace console::system_time {

double monotonic_seconds();
double time_of_day_seconds();
civil_date today();

}  // namespace console::system_time
