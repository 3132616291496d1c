// A screen as text, for tests to compare and people to read.
//
//   25 lines: the visible page's characters as UTF-8 (80 columns each)
//   a line "colours (foreground over background, hex digit per cell)"
//   25 lines: foreground of every cell, one hex digit each
//   25 lines: background of every cell
//   a line "cursor ROW,COLUMN shown|hidden"
// In graphics mode the text is the characters written into the cell grid; the
// pixels go to a PNG beside it (console/png_file.h).
#pragma once

#include <string>

#include "console/text_screen.h"

namespace console::headless {

std::string snapshot_text(const screen_model& screen);
// Only the 25 character lines.
std::string snapshot_characters(const screen_model& screen);

}  // namespace console::headless
