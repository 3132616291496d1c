/*
 * Reads the system's clocks: a monotonic one for measuring spans, which setting the time does not
 * move, and the local wall clock for time of day and date.
 */
#include "console/system_time.h"

#include <ctime>

namespace console::system_time {

double monotonic_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double time_of_day_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(ts.tv_nsec) * 1e-9;
}

civil_date today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return civil_date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace console::system_time
