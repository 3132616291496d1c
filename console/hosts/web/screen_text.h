// The text rows of the visible page as a screen reader is given them beside
// the canvas, which it cannot read: the characters as UTF-8, and each cell's
// background, from which the page finds the item a menu or a list marks.
#pragma once

#include <string>

#include "console/text_screen.h"

namespace console::web {

struct screen_text {
  std::string rows;         // 25 rows of 80 characters, each ended by '\n'
  std::string backgrounds;  // one hex digit per cell, row after row
  friend bool operator==(const screen_text&, const screen_text&) = default;
};

screen_text text_of(const screen_model& screen);

}  // namespace console::web
