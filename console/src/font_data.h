// The compiled-in font table, generated at build time (see tools/font_table).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/font.h"

namespace console::font_data {

extern const std::array<glyph_bitmap, 256> glyphs;
// Code page 437 bytes that the font lacks and that are drawn as a box, in order.
extern const std::vector<std::uint8_t> stand_ins;

}  // namespace console::font_data
