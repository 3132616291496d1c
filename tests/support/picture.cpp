/*
 * Reads PNG files into plain colour and index arrays and tells how a run's pictures differ from
 * the expected ones. picture_failures walks a scenario's screens, reads the expected and the
 * actual file with read_png and hands both to compare_pictures, whose empty text means equal. A
 * file that cannot be read, like a pixel that differs, becomes a message, so the remaining screens
 * are still checked. A run picture that fails its comparison is copied to a place of its own for
 * the reader of the message.
 */
#include "picture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "scenario.h"

namespace scenario {
namespace {

struct file_closer {
  // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
  // fclose.
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string colour_name(const picture& p, std::size_t i) {
  // Room for '#', six digits and the closing zero; the mask below keeps the number to six digits.
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(p.rgb[i] & 0xFFFFFF));
  if (p.index.empty()) return hex;
  return "colour " + std::to_string(p.index[i]) + " (" + hex + ")";
}

}  // namespace

std::optional<picture> read_png(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<picture> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  std::unique_ptr<std::FILE, file_closer> f(std::fopen(path.c_str(), "rb"));
  if (!f) return fail("cannot be opened");
  png_byte sig[8];
  // A file shorter than eight bytes fails here as well, before any libpng structure exists that
  // would have to be freed.
  if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0)
    return fail("not a PNG file");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // Either pointer may be null here: info when only the second allocation failed, both when the
    // first did.
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("out of memory");
  }
  // What the reading fills lives on the heap: a libpng error jumps back to
  // setjmp, after which locals changed in between may not be used.
  struct buffers {
    picture p;
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows;
  };
  const auto held = std::make_unique<buffers>();
  picture& p = held->p;
  std::vector<png_byte>& pixels = held->pixels;
  std::vector<png_bytep>& rows = held->rows;
  // libpng's default error handling jumps back here with a non-zero value. The file and the
  // buffers belong to objects built before this point and are released by the return; png and info
  // have kept their values since, so they can be destroyed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail("damaged PNG data");
  }
  png_init_io(png, f.get());
  // The signature check has already consumed eight bytes of the file; without this call libpng
  // would look for the signature again at the wrong place.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  p.width = static_cast<int>(png_get_image_width(png, info));
  p.height = static_cast<int>(png_get_image_height(png, info));
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  png_colorp palette = nullptr;
  int palette_size = 0;
  const bool indexed = type == PNG_COLOR_TYPE_PALETTE;
  if (indexed) png_get_PLTE(png, info, &palette, &palette_size);
  // Palette pixels come one byte each, everything else as 8-bit RGB.
  if (depth < 8) png_set_packing(png);
  if (depth == 16) png_set_strip_16(png);
  if (!indexed) {
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
      if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
      png_set_gray_to_rgb(png);
    }
    // Alpha is dropped, not blended, so two pictures that differ only in transparency compare as
    // equal.
    if (type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
  }
  png_read_update_info(png, info);
  // Valid only after png_read_update_info: the row length must be that of the converted pixels,
  // not of those in the file. An RGBA row 640 wide shrinks from 2560 to 1920 bytes.
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  pixels.resize(row_bytes * static_cast<std::size_t>(p.height));
  rows.resize(static_cast<std::size_t>(p.height));
  for (int y = 0; y < p.height; ++y)
    rows[static_cast<std::size_t>(y)] = pixels.data() + row_bytes * static_cast<std::size_t>(y);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  const std::size_t count = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
  p.rgb.resize(count);
  if (indexed) p.index.resize(count);
  for (std::size_t y = 0; y < static_cast<std::size_t>(p.height); ++y) {
    for (std::size_t x = 0; x < static_cast<std::size_t>(p.width); ++x) {
      const std::size_t i = y * static_cast<std::size_t>(p.width) + x;
      if (indexed) {
        // One byte is one pixel even when the file packs several into a byte, since
        // png_set_packing has spread them out.
        const int k = rows[y][x];
        p.index[i] = k;
        // An index past the end of the palette gets black instead of reading beyond the array; the
        // index itself is still kept for the comparison.
        p.rgb[i] = k < palette_size ? (std::uint32_t{palette[k].red} << 16) |
                                          (std::uint32_t{palette[k].green} << 8) | palette[k].blue
                                    : 0;
      } else {
        // The step of 3 relies on the conversions above: grey widened to RGB, 16 bits cut to 8,
        // alpha removed.
        const png_bytep px = rows[y] + 3 * x;
        p.rgb[i] = (std::uint32_t{px[0]} << 16) | (std::uint32_t{px[1]} << 8) | px[2];
      }
    }
  }
  // The palette pointer refers to memory held by these structures, so they may go only after the
  // last colour has been looked up.
  png_destroy_read_struct(&png, &info, nullptr);
  // p is a reference into the heap block, so a plain return would copy the pixel vectors.
  return std::move(p);
}

std::string compare_pictures(const picture& want, const picture& got) {
  std::ostringstream out;
  if (want.width != got.width || want.height != got.height) {
    out << "the picture is " << got.width << "x" << got.height << ", expected " << want.width << "x"
        << want.height;
    return out.str();
  }
  // One picture without indices is enough to fall back to colours. By index, two entries with the
  // same colour still count as different.
  const bool by_index = !want.index.empty() && !got.index.empty();
  std::size_t differing = 0, first = 0;
  // The box starts inside out, so the first differing pixel sets all four sides.
  int left = want.width, top = want.height, right = -1, bottom = -1;
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(want.width) +
                            static_cast<std::size_t>(x);
      const bool same = by_index ? want.index[i] == got.index[i] : want.rgb[i] == got.rgb[i];
      if (same) continue;
      if (differing++ == 0) first = i;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (differing == 0) return "";
  const std::size_t w = static_cast<std::size_t>(want.width);
  // A flat index turns back into a position by the width: 1937 in a picture 640 wide is x 17, y 3.
  out << differing << (differing == 1 ? " pixel differs" : " pixels differ") << ", within x "
      << left << ".." << right << ", y " << top << ".." << bottom << "; the first at x "
      << first % w << ", y " << first / w << " is " << colour_name(got, first) << ", expected "
      << colour_name(want, first);
  return out.str();
}

std::vector<std::string> picture_failures(const scenario_file& sc, const std::string& actual_dir,
                                          const std::set<std::string>& taken,
                                          const std::string& keep_prefix) {
  namespace fs = std::filesystem;
  std::vector<std::string> failures;
  const fs::path scn_dir = fs::path(sc.path).parent_path();
  for (const auto& e : sc.screens) {
    if (e.picture.empty() || !taken.count(e.name)) continue;
    const fs::path actual = fs::path(actual_dir) / (e.name + ".png");
    const fs::path kept = keep_prefix + "." + e.name + ".png";
    // Done before any check of this screen, so a copy from an earlier run never outlives the
    // failure it showed. Removing a file that does not exist is no error.
    fs::remove(kept);
    if (!fs::exists(actual)) {
      failures.push_back("screen '" + e.name +
                         "' is in text mode: it has no picture to compare with " + e.picture);
      continue;
    }
    std::string error;
    const auto want = read_png((scn_dir / e.picture).string(), &error);
    if (!want) {
      failures.push_back("expected picture of '" + e.name + "': " + error +
                         " (UPDATE_SCENARIOS=1 writes it)");
      continue;
    }
    const auto got = read_png(actual.string(), &error);
    // A run picture that cannot be read counts as a difference, with the read error as its
    // account, and is kept like any other.
    const std::string difference = got ? compare_pictures(*want, *got) : error;
    if (difference.empty()) continue;
    fs::create_directories(kept.parent_path());
    fs::copy_file(actual, kept, fs::copy_options::overwrite_existing);
    failures.push_back("picture of '" + e.name + "' differs from " + e.picture + ": " + difference +
                       "\n  the run's picture is " + kept.string());
  }
  return failures;
}

}  // namespace scenario
