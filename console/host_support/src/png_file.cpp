/*
 * Writes pictures as PNG through libpng. Indexed pictures are packed two pixels to a byte with a
 * sixteen-colour palette, RGB ones three bytes to a pixel. Both check the pixel count, then hand a
 * row-filling callback to write_rows, which makes the libpng calls and asks for one row at a time
 * from the top. Given a path, write_rows opens and closes the file; given a FILE*, it flushes and
 * leaves it open.
 */
#include "console/png_file.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <vector>

#include "console/file_size_signal.h"
#include "console/text_screen.h"

namespace console {
namespace {

// One writer for every kind of picture: the caller says the format and
// fills each row's bytes.
using row_filler = std::function<void(int y, std::vector<png_byte>& row)>;

bool write_rows(std::FILE* f, int width, int height, int bit_depth, int colour_type,
                const std::vector<png_color>& palette, std::size_t row_bytes,
                const row_filler& fill) {
  const file_size_signal_ignored guard;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Tested left to right, as png_jmpbuf needs a struct that exists. No error handler was given
  // above, so libpng reports an error by jumping back here with a non-zero value.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    // Accepts null pointers, so one cleanup serves whichever of the two could not be made.
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
               bit_depth, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette must be set before png_write_info, which writes it out; RGB pictures pass an empty
  // one.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  // Reused for every row, so fill must set each byte or the last row's would show through.
  std::vector<png_byte> row(row_bytes);
  for (int y = 0; y < height; ++y) {
    fill(y, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // A full disk may show only when stdio's buffer is flushed; ferror also reports a write that
  // failed earlier.
  return std::fflush(f) == 0 && !std::ferror(f);
}

bool write_rows(const std::string& path, int width, int height, int bit_depth, int colour_type,
                const std::vector<png_color>& palette, std::size_t row_bytes,
                const row_filler& fill) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written =
      write_rows(f, width, height, bit_depth, colour_type, palette, row_bytes, fill);
  // What stdio still holds is written by the close.
  const file_size_signal_ignored guard;
  // fclose stands first so that the file is closed even when the writing failed.
  return std::fclose(f) == 0 && written;
}

// Out is a FILE* or a path, and picks the write_rows overload.
template <typename Out>
bool write_indexed(std::span<const std::uint8_t> pixels, Out out) {
  if (pixels.size() != static_cast<std::size_t>(ega_width * ega_height)) return false;
  std::vector<png_color> colours(16);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // The casts keep the low eight bits: 0xAA5500 gives 170, 85 and 0.
    colours[i].red = static_cast<png_byte>(palette_rgb[i] >> 16);
    colours[i].green = static_cast<png_byte>(palette_rgb[i] >> 8);
    colours[i].blue = static_cast<png_byte>(palette_rgb[i]);
  }
  return write_rows(out, ega_width, ega_height, 4, PNG_COLOR_TYPE_PALETTE, colours, ega_width / 2,
                    [&](int y, std::vector<png_byte>& row) {
                      // The left pixel takes the high four bits: colours 1 and 14 make 0x1E.
                      // Unmasked, a right pixel of 17 would spill into its neighbour.
                      const auto* in = &pixels[static_cast<std::size_t>(y * ega_width)];
                      for (int x = 0; x < ega_width; x += 2)
                        row[static_cast<std::size_t>(x / 2)] =
                            static_cast<png_byte>(((in[x] & 15) << 4) | (in[x + 1] & 15));
                    });
}

}  // namespace

bool write_png(std::span<const std::uint8_t> pixels, std::FILE* out) {
  return out && write_indexed(pixels, out);
}

bool write_png(std::span<const std::uint8_t> pixels, const std::string& path) {
  return write_indexed(pixels, path);
}

bool write_png(const ega_memory& ega, const std::string& path) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(ega_width * ega_height));
  for (int y = 0; y < ega_height; ++y)
    for (int x = 0; x < ega_width; ++x)
      pixels[static_cast<std::size_t>(y * ega_width + x)] =
          static_cast<std::uint8_t>(ega.get_pixel(x, y));
  return write_png(pixels, path);
}

bool write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint32_t>& rgb) {
  // Signs are tested first, as a negative size would turn huge in the cast; the exact count keeps
  // the row callback within rgb.
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return false;
  return write_rows(path, width, height, 8, PNG_COLOR_TYPE_RGB, {},
                    static_cast<std::size_t>(width) * 3, [&](int y, std::vector<png_byte>& row) {
                      for (int x = 0; x < width; ++x) {
                        const std::uint32_t c = rgb[static_cast<std::size_t>(y * width + x)];
                        row[static_cast<std::size_t>(3 * x)] = static_cast<png_byte>(c >> 16);
                        row[static_cast<std::size_t>(3 * x + 1)] = static_cast<png_byte>(c >> 8);
                        row[static_cast<std::size_t>(3 * x + 2)] = static_cast<png_byte>(c);
                      }
                    });
}

}  // namespace console
