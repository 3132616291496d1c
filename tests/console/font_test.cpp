// The compiled-in font against the font file it was made from, the characters
// it lacks, box-drawing characters that join, and the screen as a picture.
#include "console/font.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/cp437.h"
#include "console/picture.h"
#include "console/text_screen.h"
#include "psf_font.h"

namespace {

using console::glyph_of;

const console::psf::font& font_file() {
  static const console::psf::font f = console::psf::load(CONSOLE_FONT);
  return f;
}

TEST(font, every_character_is_the_font_files_glyph_for_its_unicode_code_point) {
  const auto& f = font_file();
  int compared = 0;
  for (int b = 1; b < 256; ++b) {
    const auto it = f.glyph_of.find(console::cp437_to_unicode(static_cast<std::uint8_t>(b)));
    if (it == f.glyph_of.end()) continue;
    const auto& want = f.glyphs[it->second];
    const auto& got = glyph_of(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin(), want.end()))
        << "code page 437 byte " << b;
    ++compared;
  }
  EXPECT_EQ(255 - 8, compared);  // all but the eight it lacks
}

TEST(font, a_ring_is_the_fonts_small_a_with_its_ring) {
  // Read off the font: the ring above, then the a.
  const console::glyph_bitmap want = {0x00, 0x00, 0x38, 0x6C, 0x38, 0x78, 0x0C,
                                      0x7C, 0xCC, 0xCC, 0xCC, 0x76, 0x00, 0x00};
  EXPECT_EQ(want, glyph_of(134));
  // ä and ö are not å: the glyph order of the file is not code page 437.
  EXPECT_NE(glyph_of(134), glyph_of(132));
  EXPECT_NE(glyph_of(132), glyph_of(148));
}

TEST(font, the_characters_the_font_lacks_are_drawn_as_a_box) {
  // ► ◄ ₧ ⌐ ∞ ∩ ≡ ⁿ
  EXPECT_EQ((std::vector<std::uint8_t>{16, 17, 158, 169, 236, 239, 240, 252}),
            console::stand_in_glyphs());
  for (std::uint8_t b : console::stand_in_glyphs()) {
    const auto& g = glyph_of(b);
    int ink = 0;
    for (auto row : g) ink += row != 0;
    EXPECT_GT(ink, 4) << "byte " << int{b} << " must be visible";
    EXPECT_EQ(g, glyph_of(16));
  }
  // Byte 0 is a blank cell, as on the PC.
  EXPECT_EQ(glyph_of(' '), glyph_of(0));
}

// Which edges of its cell a box-drawing character must reach, so that bars
// made of them join: left, right, top, bottom.
struct box_char {
  std::uint8_t byte;
  bool left, right, top, bottom;
};

bool reaches_left(const console::glyph_bitmap& g) {
  for (auto row : g)
    if (row & 0x80) return true;
  return false;
}
bool reaches_right(const console::glyph_bitmap& g) {
  for (auto row : g)
    if (row & 0x01) return true;
  return false;
}

TEST(font, box_drawing_characters_reach_the_edges_they_join_at) {
  const box_char table[] = {
      {196, true, true, false, false},  // ─
      {179, false, false, true, true},  // │
      {186, false, false, true, true},  // ║
      {218, false, true, false, true},  // ┌
      {191, true, false, false, true},  // ┐
      {192, false, true, true, false},  // └
      {217, true, false, true, false},  // ┘
      {195, false, true, true, true},   // ├
      {180, true, false, true, true},   // ┤
      {193, true, true, true, false},   // ┴
      {194, true, true, false, true},   // ┬
      {197, true, true, true, true},    // ┼
      {205, true, true, false, false},  // ═
      {219, true, true, true, true},    // █
  };
  for (const auto& c : table) {
    const auto& g = glyph_of(c.byte);
    SCOPED_TRACE(testing::Message() << "byte " << int{c.byte});
    EXPECT_EQ(c.left, reaches_left(g));
    EXPECT_EQ(c.right, reaches_right(g));
    EXPECT_EQ(c.top, g.front() != 0);
    EXPECT_EQ(c.bottom, g.back() != 0);
  }
  // The single lines meet: the horizontal bar on the same row in ─ ┌ ┤ ┴ ┼,
  // the vertical bar in the same columns in │ ┌ ├ ┬ ┼.
  const auto bar_row = [](const console::glyph_bitmap& g) {
    for (std::size_t r = 0; r < g.size(); ++r)
      if (g[r] == 0xFF || (g[r] & 0x81) != 0) return static_cast<int>(r);
    return -1;
  };
  for (std::uint8_t b : {218, 191, 180, 193, 197})
    EXPECT_EQ(bar_row(glyph_of(196)), bar_row(glyph_of(b))) << int{b};
  for (std::uint8_t b : {218, 195, 194, 197})
    EXPECT_EQ(glyph_of(179).back() & glyph_of(b).back(), glyph_of(179).back()) << int{b};
}

TEST(render_screen, text_cells_in_their_colours_and_the_cursor_as_an_underline) {
  console::screen_model screen;
  screen.at(0, 1, 1) = {219, 14, 1};  // █ yellow on blue
  screen.at(0, 2, 3) = {' ', 7, 3};   // a blank on cyan
  screen.cursor = {2, 3, true};
  std::vector<std::uint8_t> pixels(640 * 350);
  const auto px = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 640 + x)]; };
  console::render_screen(screen, true, pixels);
  EXPECT_EQ(14, px(0, 0));
  EXPECT_EQ(14, px(7, 13));
  EXPECT_EQ(0, px(8, 0));
  // The cursor: scan lines 11 and 12 of its cell in the cell's foreground.
  for (int r = 0; r < 14; ++r) EXPECT_EQ(r == 11 || r == 12 ? 7 : 3, px(20, 14 + r)) << "row " << r;
  // Dark half of the blink, and a hidden cursor: the cell alone.
  console::render_screen(screen, false, pixels);
  EXPECT_EQ(3, px(20, 25));
  screen.cursor.shown = false;
  console::render_screen(screen, true, pixels);
  EXPECT_EQ(3, px(20, 25));
}

TEST(render_screen, graphics_mode_shows_the_ega_memory) {
  console::screen_model screen;
  screen.mode = console::screen_mode::graphics;
  screen.ega = std::make_unique<console::ega_memory>();
  screen.ega->set_pixel(639, 349, 13);
  screen.ega->set_pixel(9, 0, 2);
  screen.at(0, 1, 1) = {219, 15, 0};  // the cell grid is not what is shown
  std::vector<std::uint8_t> pixels(640 * 350, 99);
  console::render_screen(screen, true, pixels);
  EXPECT_EQ(13, pixels.back());
  EXPECT_EQ(2, pixels[9]);
  EXPECT_EQ(0, pixels[0]);
}

TEST(render_screen, graphics_mode_draws_a_shown_cursor_over_the_picture_in_the_current_colour) {
  console::screen_model screen;
  screen.mode = console::screen_mode::graphics;
  screen.ega = std::make_unique<console::ega_memory>();
  screen.fg = 15;
  screen.cursor = {3, 28, true};
  // Row 3, column 28: x 216..223, scan lines 11 and 12 of y 28..41.
  const auto at = [](const std::vector<std::uint8_t>& p, int x, int y) {
    return p[static_cast<std::size_t>(y * 640 + x)];
  };
  std::vector<std::uint8_t> lit(640 * 350, 99), dark(640 * 350, 99);
  console::render_screen(screen, true, lit);
  console::render_screen(screen, false, dark);
  for (int x = 216; x <= 223; ++x) {
    EXPECT_EQ(15, at(lit, x, 39)) << x;
    EXPECT_EQ(15, at(lit, x, 40)) << x;
    EXPECT_EQ(0, at(lit, x, 38)) << x;
    EXPECT_EQ(0, at(dark, x, 39)) << x;
  }
  EXPECT_EQ(0, at(lit, 215, 39));
  EXPECT_EQ(0, at(lit, 224, 39));
  EXPECT_EQ(0, screen.ega->get_pixel(216, 39)) << "the EGA memory itself is not drawn into";
}

}  // namespace
