// Pictures as PNG files, through libpng: the screenshots of the window, the
// snapshots of the headless host and the resource tool's previews.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "console/ega_memory.h"

namespace console {

// A picture of 640 × 350 colour indices (0..15), row by row (picture.h), as
// an indexed PNG of the 16 colours; false if it could not be written or the
// pixels do not fill the picture. The stream form writes into a file the
// caller opened (and closes), the path form creates or replaces `path`.
bool write_png(std::span<const std::uint8_t> pixels, std::FILE* out);
bool write_png(std::span<const std::uint8_t> pixels, const std::string& path);
// The visible EGA picture, the same way.
bool write_png(const ega_memory& ega, const std::string& path);
// Any picture of 0xRRGGBB pixels, row by row, as an RGB PNG; false if it
// could not be written or the pixels do not fill width x height.
bool write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint32_t>& rgb);

}  // namespace console
