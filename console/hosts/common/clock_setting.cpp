#include "common/clock_setting.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace console::clock_setting {

double parse_clock(const std::string& text, const std::string& source) {
  int h = 0, m = 0;
  double s = 0;
  char c1 = 0, c2 = 0;
  std::istringstream in(text);
  // Nothing may follow the seconds.
  const bool read = static_cast<bool>(in >> h >> c1 >> m >> c2 >> s) && (in >> std::ws).eof();
  if (!read || c1 != ':' || c2 != ':' || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s >= 60)
    throw bad_setting(source + " must be HH:MM:SS, not " + text);
  return h * 3600.0 + m * 60.0 + s;
}

civil_date parse_date(const std::string& text, const std::string& source) {
  civil_date d;
  char c1 = 0, c2 = 0;
  std::istringstream in(text);
  const bool read =
      static_cast<bool>(in >> d.year >> c1 >> d.month >> c2 >> d.day) && (in >> std::ws).eof();
  if (!read || c1 != '-' || c2 != '-' || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
    throw bad_setting(source + " must be YYYY-MM-DD, not " + text);
  return d;
}

std::optional<double> clock_from_environment() {
  const char* text = std::getenv("CONSOLE_CLOCK");
  if (!text) return std::nullopt;
  return parse_clock(text, "CONSOLE_CLOCK");
}

std::optional<civil_date> date_from_environment() {
  const char* text = std::getenv("CONSOLE_DATE");
  if (!text) return std::nullopt;
  return parse_date(text, "CONSOLE_DATE");
}

double within_day(double seconds) {
  const double t = std::fmod(seconds, 86400.0);
  return t < 0 ? t + 86400.0 : t;
}

}  // namespace console::clock_setting
