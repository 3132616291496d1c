// The time of day and the date a host is told to start from, for tests and
// pages that must roll the same random numbers on every host: CONSOLE_CLOCK
// (HH:MM:SS, seconds may have a fraction) and CONSOLE_DATE (YYYY-MM-DD).
#pragma once

#include <optional>
#include <string>

#include "console/host.h"

namespace console::clock_setting {

// Seconds since midnight, and a date. Throw console::bad_setting naming
// `source` (where the text came from).
double parse_clock(const std::string& text, const std::string& source);
civil_date parse_date(const std::string& text, const std::string& source);

// CONSOLE_CLOCK and CONSOLE_DATE when set (an empty one is a bad setting).
std::optional<double> clock_from_environment();
std::optional<civil_date> date_from_environment();

// Seconds into the day they fall on, whether counted past midnight or before it.
double within_day(double seconds);

}  // namespace console::clock_setting
