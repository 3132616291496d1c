/*
 * Turns numbers and text into padded or signed printed forms, and rounds halves to even whatever
 * rounding mode the caller has set.
 */
#include "console/number_forms.h"

#include <cfenv>
#include <cmath>

namespace console {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long round_half_even(double value) {
  // nearbyint follows the current rounding mode, which is to-nearest-even
  // unless someone changed it; make sure for this one call.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(value);
  std::fesetround(saved);
  return static_cast<long>(r);
}

std::string text_form(long value) {
  std::string out(1, value < 0 ? '-' : ' ');
  out += std::to_string(value < 0 ? -value : value);
  return out;
}

std::string plain_form(long value) { return text_form(value) + " "; }

std::string number_field(long value, int width) {
  std::string digits = std::to_string(value);
  // A minus sign counts towards the width, and a number too wide is kept whole: 1234 in width 3
  // gives %1234.
  if (static_cast<int>(digits.size()) > width) return "%" + digits;
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string text_field(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

long percentage(long part, long whole) {
  if (whole == 0) return 0;
  // 1 of 8 is 12.5 and so gives 12.
  return round_half_even(100.0 * static_cast<double>(part) / static_cast<double>(whole));
}

}  // namespace console
