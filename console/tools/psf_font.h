// Reading a PSF1 console font (gzip-compressed, as Debian ships them) with its
// Unicode table: the glyph bitmaps and, for each code point, its glyph.
// Used at build time by font_table and by the tests that check the compiled
// table against the font file.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace console::psf {

struct font {
  int height = 0;                                 // rows of a glyph, 8 pixels wide
  std::vector<std::vector<std::uint8_t>> glyphs;  // rows top first, bit 7 leftmost
  std::map<char32_t, std::size_t> glyph_of;       // code point -> glyph index
};

inline std::vector<std::uint8_t> read_gzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::uint8_t buf[4096];
  for (;;) {
    const int n = gzread(f, buf, sizeof buf);
    if (n < 0) {
      gzclose(f);
      throw std::runtime_error("cannot read " + path);
    }
    if (n == 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  gzclose(f);
  return data;
}

// PSF1: magic 36 04, mode (1: 512 glyphs, 2: a Unicode table follows), height;
// then the glyphs; then per glyph 16-bit little-endian code points ended by
// FFFF (FFFE starts a sequence of combining points, which this reader skips).
inline font parse_psf1(const std::vector<std::uint8_t>& data) {
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04)
    throw std::runtime_error("not a PSF1 font");
  const int mode = data[2];
  font f;
  f.height = data[3];
  const std::size_t count = (mode & 1) ? 512 : 256;
  const std::size_t glyph_bytes = static_cast<std::size_t>(f.height);
  if (f.height == 0 || data.size() < 4 + count * glyph_bytes)
    throw std::runtime_error("PSF1 font cut short");
  for (std::size_t g = 0; g < count; ++g) {
    const auto* start = data.data() + 4 + g * glyph_bytes;
    f.glyphs.emplace_back(start, start + glyph_bytes);
  }
  if (!(mode & 2)) throw std::runtime_error("PSF1 font has no Unicode table");
  std::size_t pos = 4 + count * glyph_bytes;
  for (std::size_t g = 0; g < count; ++g) {
    bool in_sequence = false;
    for (;;) {
      if (pos + 2 > data.size()) throw std::runtime_error("PSF1 Unicode table cut short");
      const unsigned v = data[pos] | (data[pos + 1] << 8);
      pos += 2;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE) in_sequence = true;
      else if (!in_sequence) f.glyph_of.emplace(static_cast<char32_t>(v), g);
    }
  }
  return f;
}

inline font load(const std::string& path) { return parse_psf1(read_gzip(path)); }

}  // namespace console::psf
