// Placeholder until the built-in font lands: a character cell in graphics mode
// is drawn as a solid block in the text colour (blanks stay black).
#include "console/ega_memory.h"

namespace console {

void draw_glyph(ega_memory& ega, int row, int column, std::uint8_t cp437, int colour) {
  const int x0 = (column - 1) * 8, y0 = (row - 1) * 14;
  const bool ink = cp437 != ' ' && cp437 != 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) ega.set_pixel(x0 + x, y0 + y, ink && y > 2 && y < 12 ? colour : 0);
}

}  // namespace console
