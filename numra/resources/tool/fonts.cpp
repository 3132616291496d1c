/*
 * Turns a bitmap font into a map of glyph images, one byte for each pixel, and draws text from
 * them onto a canvas. load_font copies what it needs and closes FreeType before it returns, so the
 * font stands on its own. UTF-8 text must pass through utf8_to_u32 first, because draw looks
 * glyphs up by code point.
 */
#include "fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "console/cp437.h"

namespace numra::resources {

// next_utf8 takes each character off the front of s, which is what ends the loop.
std::u32string utf8_to_u32(std::string_view s) {
  std::u32string out;
  while (!s.empty()) {
    const auto c = console::next_utf8(s);
    if (!c) throw tool_error("broken UTF-8 text");
    out.push_back(*c);
  }
  return out;
}

bitmap_font load_font(const std::string& path) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) throw tool_error("FreeType does not start");
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    throw tool_error("cannot read the font " + path);
  }
  bitmap_font font;
  if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
  // FreeType gives these in 64ths of a pixel. The descender is negative below the baseline, so
  // -128 becomes a descent of 2.
  font.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  font.descent = static_cast<int>(-(face->size->metrics.descender >> 6));
  FT_ULong code = 0;
  FT_UInt index = 0;
  code = FT_Get_First_Char(face, &index);
  // Glyph index 0 marks the end of the character map.
  while (index != 0) {
    if (code < 0x100 && FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
      const FT_GlyphSlot slot = face->glyph;
      glyph g;
      g.width = static_cast<int>(slot->bitmap.width);
      g.height = static_cast<int>(slot->bitmap.rows);
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.ink.resize(static_cast<std::size_t>(g.width * g.height));
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
          // In a mono bitmap the highest bit is the leftmost pixel: x = 10 is bit 5 of byte 1.
          const bool on = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                              ? (row[x / 8] >> (7 - x % 8)) & 1
                              : row[x] > 127;
          g.ink[static_cast<std::size_t>(y * g.width + x)] = on ? 1 : 0;
        }
      // The widest advance serves for all glyphs, as text_width and draw count in equal cells.
      font.advance = std::max(font.advance, static_cast<int>(slot->advance.x >> 6));
      font.glyphs[static_cast<char32_t>(code)] = std::move(g);
    }
    code = FT_Get_Next_Char(face, code, &index);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  if (font.glyphs.empty()) throw tool_error("the font " + path + " has no glyphs");
  return font;
}

int bitmap_font::draw(canvas& c, int x, int y, std::u32string_view text,
                      std::uint8_t colour) const {
  for (const char32_t ch : text) {
    const auto it = glyphs.find(ch);
    // Characters before the missing one are already drawn by then.
    if (it == glyphs.end()) throw tool_error("the font has no glyph for a character of a text");
    const glyph& g = it->second;
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx)
        if (g.ink[static_cast<std::size_t>(gy * g.width + gx)])
          c.set(x + g.left + gx, y + ascent - g.top + gy, colour);
    x += advance;
  }
  return x;
}

}  // namespace numra::resources
