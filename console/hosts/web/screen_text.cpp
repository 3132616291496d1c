/*
 * Walks the screen once, row by row, building the UTF-8 text and the background digits in step.
 */
#include "web/screen_text.h"

#include "console/cp437.h"

namespace console::web {

screen_text text_of(const screen_model& screen) {
  static constexpr char hex[] = "0123456789ABCDEF";
  screen_text t;
  t.backgrounds.reserve(screen_rows * screen_columns);
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_columns; ++c) {
      const cell& at = screen.at(0, r, c);
      append_utf8(t.rows, shown_code_point(at.ch));
      // No row separator goes in here, unlike in rows: row 2, column 1 has index 80.
      t.backgrounds += hex[at.bg & 15];
    }
    t.rows += '\n';
  }
  return t;
}

}  // namespace console::web
