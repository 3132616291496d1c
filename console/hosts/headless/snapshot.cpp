/*
 * Turns a screen model into plain text by walking its cells row by row. The full snapshot starts
 * from the characters-only one and appends the colour grids and the cursor line.
 */
#include "snapshot.h"

#include "console/cp437.h"

namespace console::headless {

std::string snapshot_characters(const screen_model& screen) {
  std::string out;
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_columns; ++c) {
      // Cells count from 1. A character may take several UTF-8 bytes, so a line's length in bytes
      // can exceed its number of columns.
      append_utf8(out, shown_code_point(screen.at(0, r, c).ch));
    }
    out += '\n';
  }
  return out;
}

std::string snapshot_text(const screen_model& screen) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out = snapshot_characters(screen);
  out += "colours (foreground over background, hex digit per cell)\n";
  for (int layer = 0; layer < 2; ++layer) {
    for (int r = 1; r <= screen_rows; ++r) {
      for (int c = 1; c <= screen_columns; ++c) {
        const auto& cl = screen.at(0, r, c);
        // The mask keeps the index within the 16 digits: colour 14 gives E.
        out += hex[(layer == 0 ? cl.fg : cl.bg) & 15];
      }
      out += '\n';
    }
  }
  out += "cursor " + std::to_string(screen.cursor.row) + "," +
         std::to_string(screen.cursor.column) + (screen.cursor.shown ? " shown" : " hidden") + "\n";
  return out;
}

}  // namespace console::headless
