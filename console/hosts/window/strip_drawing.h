// The strip's text boxes (strip_layout.h) as pixels: the lines of
// strip_text.h drawn with the console's own 8 × 14 font, the glyphs of the
// picture, cell by cell at the font's size. A presenter scales such an image
// into the box's area as it scales the picture, so the strip's letters look
// like the picture's. Drawn only when a box's text or size changes.
#pragma once

#include <cstdint>
#include <vector>

#include "window/strip_layout.h"
#include "window/strip_text.h"

namespace console::window {

// The strip's colours: the program's words bright white, the host's state
// yellow, the teaching keys light grey, on black as the bars beside the
// picture.
inline constexpr int narration_colour = 15, state_colour = 14, keys_colour = 7;

struct box_image {
  int w = 0, h = 0;                 // the box's columns × 8, rows × 14
  std::vector<std::uint8_t> index;  // colour indices 0..15, row by row
  std::uint8_t at(int x, int y) const {
    return index[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                 static_cast<std::size_t>(x)];
  }
};

// The lines a box shows: the narration's, then the state's, as many as it
// has rows for, with each line's colour.
struct box_line {
  std::string glyphs;
  int colour = 0;
  friend bool operator==(const box_line&, const box_line&) = default;
};
std::vector<box_line> box_lines(const text_box& box, const strip_lines& text);

box_image draw_box(const text_box& box, const strip_lines& text);

// The boxes of a layout and their images, drawn again only when they change.
class strip_images {
 public:
  // True when a box or its text differs from the last update.
  bool update(const window_layout& layout, const strip_lines& text);
  const window_layout& layout() const { return layout_; }
  // The images of layout().left, below and right.
  const box_image& image(int i) const { return images_[static_cast<std::size_t>(i)]; }
  const text_box& box(int i) const;

 private:
  window_layout layout_;
  strip_lines text_;
  bool drawn_ = false;
  box_image images_[3];
};

}  // namespace console::window
