// Where the words around the picture go: the strip of text that the window
// shows beside the 640 × 350 picture (what the program narrates, the host's
// own state), never over it. Pure arithmetic, checked by tables.
//
// In a window the strip is two more text lines under the picture, shown at
// the picture's own scale, so that its 80 columns stand under the picture's
// 80 and its letters look like the picture's: the window is taller by them.
// In fullscreen on a screen wider than 4:3 the picture keeps the whole height
// and the strip's text goes into the black bars beside it: what the program
// says on the left, the host's state on the right. With the strip off, a
// fullscreen picture still has the host's state said at its edge, where
// there is room outside it.
#pragma once

#include "window/picture_fit.h"

namespace console::window {

// The picture's lines and the strip's lines under it, at the same scale: two
// text rows of 14 and 3 lines of room above and below them.
inline constexpr int picture_lines = 350;
inline constexpr int strip_rows = 2;
inline constexpr int strip_gap_lines = 3;
inline constexpr int strip_source_lines = strip_rows * 14 + 2 * strip_gap_lines;
// A bar beside the picture takes the text when this many columns fit in it.
inline constexpr int bar_columns_at_least = 15;

// A rectangle of the window that shows `columns` × `rows` character cells of
// the font, scaled to fill it. What it holds: the program's words, then the
// host's state, each where it is asked for.
struct text_box {
  pixel_rect area;
  int columns = 0, rows = 0;
  bool narration = false, state = false;
  bool empty() const { return columns <= 0 || rows <= 0 || area.w <= 0 || area.h <= 0; }
  friend bool operator==(const text_box&, const text_box&) = default;
};

struct window_layout {
  pixel_rect picture;
  text_box left, below, right;  // at most two of them are not empty
  friend bool operator==(const window_layout&, const window_layout&) = default;
};

// The strip's height under a picture of `picture_h` lines on the screen.
constexpr int strip_height(int picture_h) {
  return (picture_h * strip_source_lines + picture_lines / 2) / picture_lines;
}

// The layout of a drawable area of w × h: `strip` on or off, in fullscreen
// or in a window.
window_layout lay_out(int w, int h, bool strip, bool fullscreen);

// The window's first size on a desktop area of w × h: as start_size, with
// the strip under the picture when it is on.
pixel_size start_size_with_strip(int desktop_w, int desktop_h, bool strip, int decoration_h = 40);

// The window's size once the strip is turned on or off in a window of w × h:
// the picture keeps its size and the window grows or shrinks by the strip.
pixel_size size_after_strip_toggle(int w, int h, bool strip_now_on);

}  // namespace console::window
