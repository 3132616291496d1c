// Character cells from the built-in font: into the EGA memory (graphics mode)
// and into a picture of the whole screen (what the window shows).
#include <cstddef>

#include "console/ega_memory.h"
#include "console/font.h"
#include "console/text_screen.h"
#include "font_data.h"

namespace console {

const glyph_bitmap& glyph_of(std::uint8_t cp437) { return font_data::glyphs[cp437]; }

const std::vector<std::uint8_t>& stand_in_glyphs() { return font_data::stand_ins; }

void draw_glyph(ega_memory& ega, int row, int column, std::uint8_t cp437, int colour) {
  if (row < 1 || row > screen_rows || column < 1 || column > screen_columns) return;
  // Cells are byte-aligned: each glyph row is one byte of every plane, the
  // glyph's bits in the planes the colour has and nothing in the others.
  const glyph_bitmap& g = glyph_of(cp437);
  for (int r = 0; r < glyph_height; ++r) {
    const auto offset = static_cast<std::size_t>(((row - 1) * glyph_height + r) * ega_bytes_per_row + (column - 1));
    for (int p = 0; p < 4; ++p)
      ega.planes[static_cast<std::size_t>(p)][offset] = (colour & (1 << p)) ? g[static_cast<std::size_t>(r)] : 0;
  }
}

namespace {

// The underline cursor of the 14-line text mode: scan lines 11 and 12.
constexpr int kCursorTop = 11;
constexpr int kCursorBottom = 12;

void render_text(const screen_model& screen, bool cursor_lit, std::span<std::uint8_t> pixels) {
  for (int row = 1; row <= screen_rows; ++row)
    for (int column = 1; column <= screen_columns; ++column) render_cell(screen, row, column, cursor_lit, pixels);
}

void render_graphics(const ega_memory& ega, std::span<std::uint8_t> pixels) {
  for (std::size_t offset = 0; offset < static_cast<std::size_t>(ega_visible_bytes); ++offset) {
    const std::uint8_t p0 = ega.planes[0][offset], p1 = ega.planes[1][offset], p2 = ega.planes[2][offset],
                       p3 = ega.planes[3][offset];
    auto* out = &pixels[offset * 8];
    for (int bit = 7; bit >= 0; --bit)
      *out++ = static_cast<std::uint8_t>(((p0 >> bit) & 1) | (((p1 >> bit) & 1) << 1) |
                                         (((p2 >> bit) & 1) << 2) | (((p3 >> bit) & 1) << 3));
  }
}

}  // namespace

void render_cell(const screen_model& screen, int row, int column, bool cursor_lit, std::span<std::uint8_t> pixels) {
  if (row < 1 || row > screen_rows || column < 1 || column > screen_columns) return;
  if (pixels.size() < static_cast<std::size_t>(ega_width * ega_height)) return;
  const cell& c = screen.at(0, row, column);
  const glyph_bitmap& g = glyph_of(c.ch);
  const bool cursor_here =
      cursor_lit && screen.cursor.shown && screen.cursor.row == row && screen.cursor.column == column;
  for (int r = 0; r < glyph_height; ++r) {
    std::uint8_t bits = g[static_cast<std::size_t>(r)];
    if (cursor_here && r >= kCursorTop && r <= kCursorBottom) bits = 0xFF;
    auto* out = &pixels[static_cast<std::size_t>(((row - 1) * glyph_height + r) * ega_width + (column - 1) * glyph_width)];
    for (int x = 0; x < glyph_width; ++x) out[x] = (bits & (0x80 >> x)) ? (c.fg & 15) : (c.bg & 7);
  }
}

void render_screen(const screen_model& screen, bool cursor_lit, std::span<std::uint8_t> pixels) {
  if (pixels.size() < static_cast<std::size_t>(ega_width * ega_height)) return;
  if (screen.mode == screen_mode::graphics && screen.ega)
    render_graphics(*screen.ega, pixels);
  else
    render_text(screen, cursor_lit, pixels);
}

}  // namespace console
