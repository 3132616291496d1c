// Build-time tool: turns the 8 × 14 PSF console font into a C++ table of 256
// glyphs in code page 437 order. The font's own glyph order is not code page
// 437, so every byte goes through its Unicode code point and the font's
// Unicode table. Bytes the font has no glyph for get a hollow box, so that a
// missing character is seen rather than shown as a blank.
//
//   font_table FONT.psf.gz OUTPUT.cpp
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "console/cp437.h"
#include "psf_font.h"

namespace {

constexpr int font_height = 14;

// A box two pixels in from the cell's edges.
std::vector<std::uint8_t> stand_in_box() {
  std::vector<std::uint8_t> rows(font_height, 0);
  rows[2] = 0x7E;
  for (int r = 3; r < 11; ++r) rows[static_cast<std::size_t>(r)] = 0x42;
  rows[11] = 0x7E;
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: font_table FONT.psf.gz OUTPUT.cpp\n";
    return 2;
  }
  try {
    const console::psf::font font = console::psf::load(argv[1]);
    if (font.height != font_height) throw std::runtime_error("the font is not 14 pixels high");
    std::ostringstream out;
    out << "// Generated at build time by console/tools/font_table from " << argv[1] << ".\n"
        << "#include \"font_data.h\"\n\nnamespace console::font_data {\n\n"
        << "const std::array<glyph_bitmap, 256> glyphs = {{\n";
    std::ostringstream missing;
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = console::shown_code_point(static_cast<std::uint8_t>(b));
      const auto found = font.glyph_of.find(cp);
      const bool have = found != font.glyph_of.end();
      const auto& rows = have ? font.glyphs[found->second] : stand_in_box();
      if (!have) missing << "    " << b << ",\n";
      out << "    {{";
      for (int r = 0; r < font_height; ++r) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", rows[static_cast<std::size_t>(r)]);
        out << hex << (r + 1 < font_height ? ", " : "");
      }
      out << "}},  // " << b << (have ? "" : " (box)") << "\n";
    }
    out << "}};\n\nconst std::vector<std::uint8_t> stand_ins = {\n"
        << missing.str() << "};\n\n"
        << "}  // namespace console::font_data\n";
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "font_table: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
