// The EGA memory: where a pixel lands in the planes, the line style mask,
// character cells drawn from the font, and a mode change that blanks it.
#include "console/ega_memory.h"

#include <gtest/gtest.h>

#include <memory>

#include "console/console.h"
#include "console/font.h"
#include "headless/headless_host.h"

namespace {

using console::ega_memory;

std::unique_ptr<ega_memory> blank() { return std::make_unique<ega_memory>(); }

TEST(ega_memory, a_pixel_lands_at_its_byte_in_the_planes_of_its_colour) {
  struct case_ {
    int x, y, colour;
  };
  for (const case_ c : {case_{0, 0, 1}, case_{7, 0, 2}, case_{8, 1, 15}, case_{123, 200, 6},
                        case_{639, 349, 9}, case_{320, 175, 12}}) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") colour " << c.colour);
    auto ega = blank();
    ega->set_pixel(c.x, c.y, c.colour);
    const std::size_t offset = static_cast<std::size_t>(c.y * 80 + c.x / 8);
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (c.x % 8));
    for (int p = 0; p < 4; ++p) {
      const auto& plane = ega->planes[static_cast<std::size_t>(p)];
      EXPECT_EQ((c.colour >> p) & 1 ? bit : 0, plane[offset]) << "plane " << p;
      // Nothing else in the plane changed.
      int others = 0;
      for (std::size_t i = 0; i < plane.size(); ++i)
        if (i != offset && plane[i] != 0) ++others;
      EXPECT_EQ(0, others) << "plane " << p;
    }
    EXPECT_EQ(c.colour, ega->get_pixel(c.x, c.y));
    // Setting another colour over it clears the planes it does not have.
    ega->set_pixel(c.x, c.y, c.colour ^ 15);
    EXPECT_EQ(c.colour ^ 15, ega->get_pixel(c.x, c.y));
  }
}

TEST(ega_memory, pixels_outside_the_picture_are_ignored_and_read_as_black) {
  auto ega = blank();
  for (auto [x, y] : {std::pair{640, 0}, {-1, 5}, {0, 350}, {3, -1}, {700, 400}}) {
    ega->set_pixel(x, y, 15);
    EXPECT_EQ(0, ega->get_pixel(x, y));
  }
  for (const auto& plane : ega->planes)
    for (std::uint8_t b : plane) ASSERT_EQ(0, b);
}

TEST(ega_memory, clearing_the_picture_leaves_the_memory_beyond_it) {
  auto ega = blank();
  ega->planes[2][console::ega_visible_bytes] = 0x5A;
  ega->clear_visible(5);
  EXPECT_EQ(5, ega->get_pixel(0, 0));
  EXPECT_EQ(5, ega->get_pixel(639, 349));
  EXPECT_EQ(0xFF, ega->planes[0][console::ega_visible_bytes - 1]);
  EXPECT_EQ(0, ega->planes[1][console::ega_visible_bytes - 1]);
  EXPECT_EQ(0x5A, ega->planes[2][console::ega_visible_bytes]);
  EXPECT_EQ(0, ega->planes[0][console::ega_visible_bytes]);
}

TEST(draw_line, style_5555_sets_every_other_pixel_beginning_with_the_second) {
  auto ega = blank();
  const std::uint16_t turned = console::draw_line(*ega, 0, 0, 15, 0, 14, 0x5555);
  int set = 0;
  for (int x = 0; x <= 15; ++x) {
    EXPECT_EQ(x % 2 == 1 ? 14 : 0, ega->get_pixel(x, 0)) << "x " << x;
    set += ega->get_pixel(x, 0) != 0;
  }
  EXPECT_EQ(8, set);
  EXPECT_EQ(0, ega->get_pixel(16, 0));
  EXPECT_EQ(0x5555, turned);  // sixteen pixels turn the mask once round
}

TEST(draw_line, the_mask_turns_once_a_pixel_and_goes_on_with_the_next_line) {
  auto ega = blank();
  // Bit 15 only: the first pixel of three is drawn; the mask comes back turned by three.
  EXPECT_EQ(0x0004, console::draw_line(*ega, 10, 5, 12, 5, 3, 0x8000));
  EXPECT_EQ(3, ega->get_pixel(10, 5));
  EXPECT_EQ(0, ega->get_pixel(11, 5));
  EXPECT_EQ(0, ega->get_pixel(12, 5));
  // Carrying the mask on: 0xF000 over 2 + 3 pixels draws four of them.
  std::uint16_t m = console::draw_line(*ega, 0, 20, 1, 20, 1, 0xF000);
  m = console::draw_line(*ega, 2, 20, 4, 20, 1, m);
  EXPECT_EQ(0x001E, m);
  EXPECT_EQ(1, ega->get_pixel(0, 20));
  EXPECT_EQ(1, ega->get_pixel(3, 20));
  EXPECT_EQ(0, ega->get_pixel(4, 20));
}

TEST(draw_line, steep_and_backward_lines_reach_both_ends_with_one_pixel_a_row) {
  for (auto [x0, y0, x1, y1] : {std::array{10, 10, 13, 20}, {13, 20, 10, 10}, {100, 300, 90, 0}}) {
    auto ega = blank();
    console::draw_line(*ega, x0, y0, x1, y1, 7);
    EXPECT_EQ(7, ega->get_pixel(x0, y0));
    EXPECT_EQ(7, ega->get_pixel(x1, y1));
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
      int in_row = 0;
      for (int x = 0; x < 640; ++x) in_row += ega->get_pixel(x, y) != 0;
      EXPECT_EQ(1, in_row) << "row " << y;
    }
  }
}

TEST(draw_glyph, a_cell_gets_the_glyph_in_the_colour_on_black) {
  auto ega = blank();
  ega->clear_visible(1);  // a blue picture under the text
  const std::uint8_t a_ring = 134;
  console::draw_glyph(*ega, 2, 3, a_ring, 14);
  const auto& g = console::glyph_of(a_ring);
  for (int r = 0; r < 14; ++r)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ((g[static_cast<std::size_t>(r)] & (0x80 >> x)) ? 14 : 0,
                ega->get_pixel(16 + x, 14 + r))
          << "row " << r << " x " << x;
  // The cells around it are untouched.
  EXPECT_EQ(1, ega->get_pixel(15, 20));
  EXPECT_EQ(1, ega->get_pixel(24, 20));
  EXPECT_EQ(1, ega->get_pixel(20, 13));
  EXPECT_EQ(1, ega->get_pixel(20, 28));
  // Row 25 is the last 14 lines of the picture.
  console::draw_glyph(*ega, 25, 80, 219, 15);  // █
  EXPECT_EQ(15, ega->get_pixel(639, 349));
  EXPECT_EQ(15, ega->get_pixel(632, 336));
  EXPECT_EQ(1, ega->get_pixel(632, 335));
}

TEST(ega_memory, graphics_mode_set_again_starts_from_blank_memory_in_the_same_place) {
  console::headless::headless_host host({});
  console::console con(host);
  con.set_mode(console::screen_mode::graphics);
  ega_memory& ega = con.ega();
  ega.set_pixel(10, 10, 15);
  ega.planes[2][60000] = 0xAA;  // off-screen memory too
  console::draw_line(ega, 0, 0, 5, 5, 3);
  ASSERT_EQ(1u, ega.lines_drawn_count);
  con.set_mode(console::screen_mode::graphics);
  EXPECT_EQ(&ega, &con.ega());
  EXPECT_EQ(0, ega.get_pixel(10, 10));
  EXPECT_EQ(0, ega.planes[2][60000]);
  EXPECT_EQ(0u, ega.lines_drawn_count);
}

// Readers that keep something made from the memory (a picture of it, the
// driver's last frame) know from the counts what was written since they
// looked: rows of the picture by their stamps, the rest by one count.
TEST(ega_memory, written_offsets_mark_their_rows_and_count_what_lies_off_screen) {
  struct written {
    const char* name;
    unsigned first, last;
    int top, bottom;  // the rows marked (none when top == bottom)
    bool off_screen;
  };
  const written cases[] = {
      {"one byte of row 0", 0, 1, 0, 1, false},
      {"the last byte of row 1 and the first of row 2", 159, 161, 1, 3, false},
      {"the last visible byte", 27999, 28000, 349, 350, false},
      {"from the last visible byte on", 27999, 28001, 349, 350, true},
      {"the first byte off-screen", 28000, 28001, 0, 0, true},
      {"the end of the planes", 65000, 65536, 0, 0, true},
      {"nothing", 500, 500, 0, 0, false},
  };
  for (const written& w : cases) {
    auto ega = blank();
    ega->mark_offsets(w.first, w.last);
    for (int y = 0; y < console::ega_height; ++y)
      EXPECT_EQ(y >= w.top && y<w.bottom, ega->row_changed[static_cast<std::size_t>(y)]> 0)
          << w.name << ", row " << y;
    EXPECT_EQ(w.off_screen ? 1u : 0u, ega->offscreen_changes) << w.name;
  }
}

TEST(ega_memory, a_copy_holds_the_same_and_is_another_memory) {
  auto ega = blank();
  ega->set_pixel(3, 4, 9);
  ega->planes[1][40000] = 0x5A;
  ega->mark_offsets(40000, 40001);
  console::draw_line(*ega, 0, 0, 9, 0, 2);
  for (const bool assigned : {false, true}) {
    auto copy = assigned ? blank() : std::make_unique<ega_memory>(*ega);
    if (assigned) *copy = *ega;
    EXPECT_EQ(ega->planes, copy->planes);
    EXPECT_EQ(ega->row_changed, copy->row_changed);
    EXPECT_EQ(ega->changes, copy->changes);
    EXPECT_EQ(ega->offscreen_changes, copy->offscreen_changes);
    EXPECT_EQ(ega->lines_drawn_count, copy->lines_drawn_count);
    EXPECT_EQ(ega->lines_drawn[0].x1, copy->lines_drawn[0].x1);
    EXPECT_NE(ega->id, copy->id) << (assigned ? "assigned" : "copied");
  }
}

}  // namespace
