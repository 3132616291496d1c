/*
 * Turns the strip's words into images of colour indices, one for each of a layout's three boxes.
 * box_lines wraps the words to a box's columns, draw_box paints those lines glyph by glyph, and
 * strip_images keeps the last layout, words and images. Its update has to run before the images
 * are read, and redraws all three when either input differs.
 */
#include "window/strip_drawing.h"

#include "console/font.h"

namespace console::window {

std::vector<box_line> box_lines(const text_box& box, const strip_lines& text) {
  std::vector<box_line> out;
  if (box.empty()) return out;
  const auto add = [&](const std::string& utf8, int colour) {
    // Lines past the last row are dropped; the state comes second, so it is cut first.
    for (std::string& line : wrap_glyphs(strip_glyphs(utf8), box.columns))
      if (out.size() < static_cast<std::size_t>(box.rows)) out.push_back({std::move(line), colour});
  };
  if (box.narration) add(text.narration, narration_colour);
  if (box.state) add(text.state, text.keys_hint ? keys_colour : state_colour);
  return out;
}

box_image draw_box(const text_box& box, const strip_lines& text) {
  box_image img;
  if (box.empty()) return img;
  img.w = box.columns * glyph_width;
  img.h = box.rows * glyph_height;
  img.index.assign(static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h), 0);
  const std::vector<box_line> lines = box_lines(box, text);
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const std::string& glyphs = lines[row].glyphs;
    for (std::size_t col = 0; col < glyphs.size(); ++col) {
      const glyph_bitmap& g = glyph_of(static_cast<std::uint8_t>(glyphs[col]));
      // The top bit is the leftmost pixel.
      for (int y = 0; y < glyph_height; ++y)
        for (int x = 0; x < glyph_width; ++x)
          if (g[static_cast<std::size_t>(y)] & (0x80 >> x))
            img.index[(row * glyph_height + static_cast<std::size_t>(y)) *
                          static_cast<std::size_t>(img.w) +
                      col * glyph_width + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(lines[row].colour);
    }
  }
  return img;
}

const text_box& strip_images::box(int i) const {
  return i == 0 ? layout_.left : i == 1 ? layout_.below : layout_.right;
}

bool strip_images::update(const window_layout& layout, const strip_lines& text) {
  // drawn_ makes the first call draw even when its arguments equal the defaults.
  if (drawn_ && layout == layout_ && text == text_) return false;
  layout_ = layout;
  text_ = text;
  drawn_ = true;
  // box(i) reads layout_, so the new layout must be stored by now.
  for (int i = 0; i < 3; ++i) images_[i] = draw_box(box(i), text_);
  return true;
}

}  // namespace console::window
