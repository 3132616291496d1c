// The screen as a picture from frame to frame: the area each new frame
// changes (what a presenter converts and sends), the cursor's blink, and the
// colour indices turned into pixels.
#include "console/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace console {
void PrintTo(const picture_area& a, std::ostream* os) {
  *os << "x " << a.left << ".." << a.right << ", y " << a.top << ".." << a.bottom;
}
}  // namespace console

namespace {

using console::picture_area;

console::screen_model graphics_screen() {
  console::screen_model s;
  s.mode = console::screen_mode::graphics;
  s.ega = std::make_unique<console::ega_memory>();
  return s;
}

TEST(picture_frames, a_frame_changes_the_area_around_what_changed_and_nothing_else) {
  console::screen_model s = graphics_screen();
  console::picture p;
  EXPECT_EQ(picture_area::whole(), p.draw(s, true));  // the first frame
  EXPECT_TRUE(p.draw(s, true).empty());               // nothing new
  s.ega->set_pixel(100, 200, 12);
  s.ega->set_pixel(30, 210, 3);
  ++s.generation;
  EXPECT_EQ((picture_area{30, 200, 101, 211}), p.draw(s, true));
  EXPECT_EQ(12, p.at(100, 200));
  EXPECT_EQ(3, p.at(30, 210));
  // A new generation that draws the same pixels changes nothing.
  ++s.generation;
  EXPECT_TRUE(p.draw(s, true).empty());
}

// From frame to frame in graphics mode the picture must stay what a whole
// render of the screen gives, the cursor drawn over the memory included.
TEST(picture_frames, the_cursor_over_a_graphics_picture_blinks_moves_and_goes) {
  console::screen_model s = graphics_screen();
  s.fg = 14;
  for (int x = 0; x < 640; ++x) s.ega->set_pixel(x, 39, 1);  // under the cursor's line
  s.cursor = {3, 28, true};
  console::picture p;
  std::vector<std::uint8_t> whole(console::picture_pixels);
  auto agrees = [&](bool lit) {
    console::render_screen(s, lit, whole);
    return std::equal(whole.begin(), whole.end(), p.indices().begin());
  };
  p.draw(s, true);
  ASSERT_TRUE(agrees(true));
  struct step {
    const char* what;
    int row, column;
    bool shown, lit, ega_change;
  };
  const step steps[] = {
      {"the blink goes dark", 3, 28, true, false, false},
      {"and lit again", 3, 28, true, true, false},
      {"the cursor moves on as a letter is typed", 3, 29, true, true, true},
      {"the cursor is taken away", 3, 29, false, true, false},
      {"and shown again two rows down", 5, 2, true, true, false},
  };
  for (const step& st : steps) {
    s.cursor = {st.row, st.column, st.shown};
    if (st.ega_change) {
      s.ega->set_pixel(220, 30, 15);
      ++s.generation;
    }
    const picture_area changed = p.draw(s, st.lit);
    EXPECT_TRUE(agrees(st.lit)) << st.what;
    EXPECT_FALSE(changed.empty()) << st.what;
  }
}

TEST(picture_frames, the_cursors_blink_alone_redraws_its_cell) {
  console::screen_model s;
  s.at(0, 3, 5) = {'_', 7, 1};
  s.cursor = {3, 5, true};
  console::picture p;
  p.draw(s, true);
  const picture_area cell{32, 28, 40, 42};
  EXPECT_EQ(cell, p.draw(s, false));
  EXPECT_EQ(1, p.at(32, 28 + 11));  // dark: the background under the underline
  EXPECT_EQ(cell, p.draw(s, true));
  EXPECT_EQ(7, p.at(32, 28 + 11));
  // A hidden cursor does not blink.
  s.cursor.shown = false;
  ++s.generation;
  p.draw(s, true);
  EXPECT_TRUE(p.draw(s, false).empty());
}

// numra's guess is typed behind a blinking cursor in graphics mode: a new
// frame, or the blink alone, shows it as the whole screen drawn anew does.
TEST(picture_frames, the_cursor_stays_in_the_graphics_frames_after_the_first) {
  console::screen_model s = graphics_screen();
  s.cursor = {3, 28, true};
  console::picture p;
  p.draw(s, true);
  const int x = 27 * 8, y = 2 * 14 + 11;  // the cursor's first lit pixel
  s.ega->set_pixel(5, y, 12);             // typed on the cursor's row
  ++s.generation;
  p.draw(s, true);
  EXPECT_EQ(7, p.at(x, y));
  p.draw(s, false);
  EXPECT_EQ(0, p.at(x, y));
  p.draw(s, true);
  EXPECT_EQ(7, p.at(x, y));
  std::vector<std::uint8_t> whole(console::picture_pixels);
  console::render_screen(s, true, whole);
  EXPECT_TRUE(std::equal(whole.begin(), whole.end(), p.indices().begin()));
}

TEST(picture_frames, a_change_of_mode_is_seen_even_in_the_same_generation) {
  console::screen_model s;
  s.at(0, 1, 1) = {219, 15, 0};
  console::picture p;
  p.draw(s, true);
  s.mode = console::screen_mode::graphics;
  s.ega = std::make_unique<console::ega_memory>();
  EXPECT_EQ((picture_area{0, 0, 8, 14}), p.draw(s, true));
  EXPECT_EQ(0, p.at(0, 0));
}

TEST(picture_frames, the_blink_is_sixteen_frames_lit_and_sixteen_dark) {
  struct {
    double t;
    bool lit;
    double next;
  } const cases[] = {
      {0.0, true, 16.0 / 60},  {0.26, true, 16.0 / 60},      {16.0 / 60 + 1e-9, false, 32.0 / 60},
      {0.5, false, 32.0 / 60}, {32.0 / 60, true, 48.0 / 60},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.lit, console::cursor_lit_at(c.t)) << c.t;
    EXPECT_NEAR(c.next, console::next_blink_change(c.t), 1e-9) << c.t;
  }
}

TEST(picture_frames, indices_become_pixels_of_the_callers_format_in_the_area_only) {
  std::vector<std::uint8_t> indices(console::picture_pixels, 0);
  indices[0] = 15;
  indices[641] = 4;
  indices[642] = 17;  // only the low four bits count
  std::vector<std::uint32_t> out(console::picture_pixels, 7);
  console::convert_area(indices, {1, 1, 3, 2}, console::argb_colours(), out.data(), 640);
  EXPECT_EQ(7u, out[0]);  // outside the area
  EXPECT_EQ(0xFFAA0000u, out[641]);
  EXPECT_EQ(0xFF0000AAu, out[642]);
  EXPECT_EQ(7u, out[643]);
  const auto rgb = console::rgb_pixels(indices);
  EXPECT_EQ(0xFFFFFFu, rgb[0]);
  EXPECT_EQ(0x000000u, rgb[1]);
}

}  // namespace
