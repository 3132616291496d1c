// Bitmap fonts of xfonts-base read through FreeType when the tool runs, so
// that the texts in the pictures and bubbles are drawn from Debian's fonts.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace numra::resources {

struct glyph {
  int width = 0, height = 0, left = 0, top = 0;  // top: rows above the baseline
  std::vector<std::uint8_t> ink;                 // width × height, 1 where set
};

struct bitmap_font {
  int advance = 0, ascent = 0, descent = 0;
  std::map<char32_t, glyph> glyphs;

  int height() const { return ascent + descent; }
  int text_width(std::u32string_view text) const { return advance * static_cast<int>(text.size()); }
  // Draws text with its cell's top-left at (x, y); returns the x after it.
  int draw(canvas& c, int x, int y, std::u32string_view text, std::uint8_t colour) const;
};

// Reads a PCF font (gzip-compressed or not) through FreeType.
bitmap_font load_font(const std::string& path);

std::u32string utf8_to_u32(std::string_view utf8);

}  // namespace numra::resources
