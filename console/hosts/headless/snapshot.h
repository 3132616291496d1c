// A screen as text, for tests to compare and people to read.
//
//   25 lines: the visible page's characters as UTF-8 (80 columns each)
//   a line "colours (foreground over background, hex digit per cell)"
//   25 lines: foreground of every cell, one hex digit each
//   25 lines: background of every cell
//   a line "cursor ROW,COLUMN shown|hidden"
// In graphics mode the text is the characters written into the cell grid; the
// pixels go to a PNG beside it (see write_png).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/text_screen.h"

namespace console::headless {

std::string snapshot_text(const screen_model& screen);
// Only the 25 character lines.
std::string snapshot_characters(const screen_model& screen);

// The visible EGA picture as an indexed PNG; false if it could not be written.
bool write_png(const ega_memory& ega, const std::string& path);
// A picture of 640 x 350 colour indices (0..15), row by row, as rendered for a
// window, as the same indexed PNG; false if it could not be written or the
// pixels do not fill the picture.
bool write_png(std::span<const std::uint8_t> pixels, const std::string& path);
// Any picture of 0xRRGGBB pixels, row by row, as an RGB PNG; false if it
// could not be written or the pixels do not fill width x height.
bool write_rgb_png(const std::string& path, int width, int height,
                   const std::vector<std::uint32_t>& rgb);

}  // namespace console::headless
