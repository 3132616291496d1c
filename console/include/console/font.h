// The built-in 8 × 14 font (the VGA-style console font of Debian's
// console-setup, compiled in at build time).
//
// Every character cell of both programs is drawn from this font: text mode by
// the picture (picture.h), graphics mode by draw_glyph into the EGA memory.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace console {

inline constexpr int glyph_width = 8;
inline constexpr int glyph_height = 14;

// Rows top first; bit 7 of a row is the leftmost pixel.
using glyph_bitmap = std::array<std::uint8_t, glyph_height>;

const glyph_bitmap& glyph_of(std::uint8_t cp437);

// Code page 437 bytes the font has no glyph for; they are drawn as a box.
const std::vector<std::uint8_t>& stand_in_glyphs();

}  // namespace console
