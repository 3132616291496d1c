// The built-in 8 × 14 font (the VGA-style console font of Debian's
// console-setup, compiled in at build time) and the screen as a picture.
//
// Every character cell of both programs is drawn from this font: text mode by
// the window host, graphics mode by draw_glyph into the EGA memory.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace console {

struct screen_model;

inline constexpr int glyph_width = 8;
inline constexpr int glyph_height = 14;

// Rows top first; bit 7 of a row is the leftmost pixel.
using glyph_bitmap = std::array<std::uint8_t, glyph_height>;

const glyph_bitmap& glyph_of(std::uint8_t cp437);

// Code page 437 bytes the font has no glyph for; they are drawn as a box.
const std::vector<std::uint8_t>& stand_in_glyphs();

// The picture of the screen as 640 × 350 colour numbers 0..15, row by row:
// in text mode page 0 drawn with the font (and the cursor as an underline in
// its cell's foreground when `cursor_lit`), in graphics mode the visible EGA
// memory. `pixels` must hold 640 × 350 values.
void render_screen(const screen_model& screen, bool cursor_lit, std::span<std::uint8_t> pixels);

// Only one text cell of that picture (row, column from 1): what a blink of the
// cursor changes.
void render_cell(const screen_model& screen, int row, int column, bool cursor_lit, std::span<std::uint8_t> pixels);

}  // namespace console
