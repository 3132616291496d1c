// Character cells from the built-in font, drawn into the EGA memory (graphics
// mode). Text mode's picture is drawn in picture.cpp.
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
    const auto offset =
        static_cast<std::size_t>(((row - 1) * glyph_height + r) * ega_bytes_per_row + (column - 1));
    for (int p = 0; p < 4; ++p)
      ega.planes[static_cast<std::size_t>(p)][offset] =
          (colour & (1 << p)) ? g[static_cast<std::size_t>(r)] : 0;
  }
  ega.mark_rows((row - 1) * glyph_height, row * glyph_height);
}

}  // namespace console
