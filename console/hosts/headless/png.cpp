// The EGA picture as a PNG, through libpng.
#include <png.h>

#include <cstdio>
#include <vector>

#include "console/text_screen.h"
#include "snapshot.h"

namespace console::headless {

// Writes the picture as a 16-colour palette image at 4 bits a pixel. False when the file cannot be
// opened, libpng reports an error or the final close fails.
bool write_png(const ega_memory& ega, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A libpng error in a later call jumps back here with setjmp returning non-zero, so this must
  // come before the first call that writes.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, ega_width, ega_height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) {
    // The casts keep the low byte after each shift: 0xAA5500 gives red 170, green 85, blue 0.
    colours[i].red = static_cast<png_byte>(palette_rgb[static_cast<std::size_t>(i)] >> 16);
    colours[i].green = static_cast<png_byte>(palette_rgb[static_cast<std::size_t>(i)] >> 8);
    colours[i].blue = static_cast<png_byte>(palette_rgb[static_cast<std::size_t>(i)]);
  }
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  std::vector<png_byte> row(ega_width / 2);
  for (int y = 0; y < ega_height; ++y) {
    // Two pixels share a byte, the left one in the high half: colours 1 and 14 give 0x1E.
    for (int x = 0; x < ega_width; x += 2)
      row[static_cast<std::size_t>(x / 2)] =
          static_cast<png_byte>((ega.get_pixel(x, y) << 4) | ega.get_pixel(x + 1, y));
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing writes out what stdio still buffers, so a full disk may show only here.
  return std::fclose(f) == 0;
}

}  // namespace console::headless
