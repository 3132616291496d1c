// The 16 colours by name, numbered as the screen, EGA's default palette
// (palette_rgb in text_screen.h) and the scenario files number them.
// Backgrounds are the first eight.
#pragma once

#include <cstdint>

namespace console {

enum class colour : std::uint8_t {
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  light_grey,
  dark_grey,
  light_blue,
  light_green,
  light_cyan,
  light_red,
  light_magenta,
  yellow,
  white,
};

constexpr int colour_number(colour c) { return static_cast<int>(c); }

}  // namespace console
