/*
 * Reads a time of day and a date from text or the environment. Both parsers check the characters
 * first, then let sscanf read the fields, then check that it used the whole text, and last the
 * ranges; what fails throws bad_setting naming its source.
 */
#include "common/clock_setting.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace console::clock_setting {
namespace {

// sscanf alone would take blanks, signs, "nan" and hexadecimal: a setting is
// only digits and its separators, and nothing may follow it. (The page's
// program carries no stream library for this.)
bool only(const std::string& text, std::string_view separators) {
  if (text.empty()) return false;
  for (const char c : text)
    if ((c < '0' || c > '9') && separators.find(c) == std::string_view::npos) return false;
  return true;
}

}  // namespace

double parse_clock(const std::string& text, const std::string& source) {
  int h = 0, m = 0;
  double s = 0;
  int used = 0;
  // %n is not among the 3 that sscanf counts; it stores how far reading got, so "12:30:15:" is
  // refused for its last colon.
  const bool read = only(text, ":.") &&
                    std::sscanf(text.c_str(), "%d:%d:%lf%n", &h, &m, &s, &used) == 3 &&
                    static_cast<std::size_t>(used) == text.size();
  if (!read || h > 23 || m > 59 || !(s < 60))
    throw bad_setting(source + " must be HH:MM:SS, not " + text);
  // 01:02:03.5 gives 3723.5.
  return h * 3600.0 + m * 60.0 + s;
}

civil_date parse_date(const std::string& text, const std::string& source) {
  civil_date d;
  int used = 0;
  // only refuses an empty text, so front has a character to look at; a leading '-' would read as a
  // negative year.
  const bool read =
      only(text, "-") && text.front() != '-' &&
      std::sscanf(text.c_str(), "%d-%d-%d%n", &d.year, &d.month, &d.day, &used) == 3 &&
      static_cast<std::size_t>(used) == text.size();
  if (!read || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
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
  // fmod keeps the sign of its input: 90000 gives 3600, while -60 stays -60 and needs a day added
  // to become 86340.
  const double t = std::fmod(seconds, 86400.0);
  return t < 0 ? t + 86400.0 : t;
}

}  // namespace console::clock_setting
