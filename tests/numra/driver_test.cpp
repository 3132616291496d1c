// The animation driver's four entries, with small pictures and sprites made
// here so that every pixel that matters is known.
#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "build.h"
#include "built_resources.h"
#include "driver_interface.h"
#include "figure.h"
#include "formats.h"

namespace {

using numra::driver::entry;
using numra::resources::art_shape;
using numra::resources::canvas;
using numra::resources::scene;

constexpr int wall = 1;         // the first picture's colour
constexpr int second_wall = 2;  // the second picture's colour

art_shape block(int w, int h, int colour, int ox = 0, int oy = 0) {
  return art_shape{canvas(w, h, static_cast<std::uint8_t>(colour)), ox, oy};
}

// A driver memory with the driver, a plain first picture, a second one with a
// label block of colour 13 where cell 1's label comes from, and three sets:
// a body (row 18) of 4 × 3 in colour 12, a bubble (row 12) of 6 × 4 in colour
// 14, a cell frame (rows 24..26) of 2 × 2 in colour 11.
struct rig {
  std::unique_ptr<scene> s = std::make_unique<scene>();
  rig() {
    const auto id = numra::resources::driver_identification();
    std::copy(id.begin(), id.end(), s->mem.bytes.begin() + 256);
    s->call(entry::transfer_picture);
    s->word(43, 6, 80), s->word(43, 7, 575), s->word(44, 0, 120), s->word(44, 1, 353);
    canvas first(640, 350, wall), second(640, 350, second_wall);
    second.fill(432, 274, 463, 287, 13);
    s->load_picture(numra::resources::picture_file(first), 0, 0);
    s->load_picture(numra::resources::picture_file(second), 46720, 80);
    const auto sprites = numra::resources::sprite_file({
        {"body", {{1, block(4, 3, 12)}}, {18}},
        {"bubble", {{1, block(6, 4, 14)}, {3, block(6, 4, 14, 1, 1)}}, {12}},
        {"cell", {{1, block(2, 2, 11)}}, {24, 25, 26}},
    });
    std::copy(sprites.begin(), sprites.end(), s->mem.bytes.begin() + 3072);
  }
  int pixel(int x, int y) const { return s->ega.get_pixel(x, y); }
  // A pixel of an off-screen region that keeps window rows from `base`.
  int kept(unsigned base, int x, int y) const {
    const unsigned offset = base + static_cast<unsigned>((y - 120) * 80 + x / 8);
    int c = 0;
    for (int p = 0; p < 4; ++p)
      if (s->ega.planes[static_cast<std::size_t>(p)][offset] & (0x80 >> (x % 8))) c |= 1 << p;
    return c;
  }
  void frame() { s->call(entry::draw_frame); }
};

TEST(driver, refuses_memory_that_holds_no_driver_of_its_own) {
  struct corruption {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  const corruption cases[] = {
      {"magic", 256 + numra::driver::format::driver_id_at, 'X'},
      {"version", 256 + numra::driver::format::driver_id_at + 12, 9},
  };
  for (const auto& c : cases)
    for (const entry e : {entry::transfer_picture, entry::capture_background, entry::copy_block,
                          entry::draw_frame}) {
      rig r;
      r.s->mem.bytes[c.at] = c.value;
      EXPECT_THROW(r.s->call(e), numra::driver::driver_error)
          << c.what << " at entry " << static_cast<int>(e);
    }
  rig empty;
  std::fill(empty.s->mem.bytes.begin(), empty.s->mem.bytes.end(), 0);
  EXPECT_THROW(empty.frame(), numra::driver::driver_error);
}

TEST(driver, identification_outlives_every_word_the_program_writes) {
  rig r;
  for (int row = 1; row <= 26; ++row)
    for (int field = 0; field <= 2; ++field) r.s->word(row, field, -1 - row);
  for (int row = 1; row <= 26; ++row) r.s->word(row, 0, 0);
  numra::set_background_request(r.s->mem);
  r.s->word(70, 5, 21974), r.s->word(70, 7, 59094), r.s->word(71, 1, 4), r.s->word(71, 3, 14);
  EXPECT_NO_THROW(r.frame());
  EXPECT_NO_THROW(r.s->call(entry::copy_block));
}

TEST(driver, the_first_transfer_before_any_picture_changes_nothing) {
  rig r;
  const auto before = r.s->ega.planes;
  std::fill(r.s->buffer.bytes.begin(), r.s->buffer.bytes.end(), 0);
  r.s->call(entry::transfer_picture);
  EXPECT_EQ(before, r.s->ega.planes);
}

TEST(driver, a_foreign_picture_is_refused) {
  rig r;
  r.s->buffer.bytes[0] = 'B', r.s->buffer.bytes[1] = 'M';
  EXPECT_THROW(r.s->call(entry::transfer_picture), numra::driver::driver_error);
}

TEST(driver, first_picture_is_shown_and_the_second_waits_off_screen) {
  rig r;
  EXPECT_EQ(wall, r.pixel(0, 0));
  EXPECT_EQ(wall, r.pixel(639, 349));
  EXPECT_EQ(wall, r.pixel(440, 280));  // the second picture left the screen alone
  EXPECT_EQ(second_wall, r.kept(46720, 300, 200));
  EXPECT_EQ(13, r.kept(46720, 440, 280));
  EXPECT_EQ(wall, r.kept(28000, 80, 120));  // the window's background
  EXPECT_EQ(wall, r.kept(28000, 575, 349));
  EXPECT_EQ(0, r.kept(28000, 300, 352));  // below the screen's last line
}

TEST(driver, draw_frame_draws_objects_and_removes_the_previous_ones) {
  rig r;
  r.s->put(18, {200, 100}, 1);
  r.frame();
  EXPECT_EQ(12, r.pixel(200, 220));
  EXPECT_EQ(12, r.pixel(203, 222));
  EXPECT_EQ(wall, r.pixel(204, 220));
  r.s->put(18, {300, 100}, 1);
  r.frame();
  EXPECT_EQ(wall, r.pixel(200, 220));
  EXPECT_EQ(12, r.pixel(300, 220));
  r.s->put(18, {300, 100}, 0);
  r.frame();
  EXPECT_EQ(wall, r.pixel(300, 220));
  r.s->put(18, {300, 100}, 7);  // a shape the set does not have
  r.frame();
  EXPECT_EQ(wall, r.pixel(300, 220));
}

TEST(driver, objects_are_clipped_to_the_window_and_the_visible_lines) {
  rig r;
  r.s->put(18, {78, 2}, 1);     // two columns left of the window
  r.s->put(12, {574, 228}, 1);  // over the right edge and below line 349
  r.frame();
  EXPECT_EQ(wall, r.pixel(78, 122));
  EXPECT_EQ(wall, r.pixel(79, 122));
  EXPECT_EQ(12, r.pixel(80, 122));
  EXPECT_EQ(14, r.pixel(575, 349));
  EXPECT_EQ(wall, r.pixel(576, 349));
  EXPECT_EQ(wall, r.kept(28000, 300, 200));
  EXPECT_EQ(0, r.kept(28000, 575, 350));  // what lies behind the last line is untouched
  r.s->put(18, {300, -2}, 1);             // above the window's top
  r.frame();
  EXPECT_EQ(wall, r.pixel(300, 117));
  EXPECT_EQ(12, r.pixel(300, 120));
}

TEST(driver, an_objects_shape_may_sit_off_its_point) {
  rig r;
  r.s->put(12, {300, 100}, 3);  // drawn one up and one left of its point
  r.frame();
  EXPECT_EQ(14, r.pixel(299, 219));
  EXPECT_EQ(wall, r.pixel(305, 223));
}

TEST(driver, the_bubble_is_drawn_over_the_body) {
  rig r;
  r.s->put(18, {300, 100}, 1);
  r.s->put(12, {302, 101}, 1);
  r.frame();
  EXPECT_EQ(12, r.pixel(300, 220));
  EXPECT_EQ(14, r.pixel(302, 221));
}

TEST(driver, lines_are_seen_in_the_frame_they_were_drawn_for_and_gone_in_the_next) {
  rig r;
  console::draw_line(r.s->ega, 200, 200, 260, 200, 15, 0x5555);
  numra::set_background_request(r.s->mem);
  r.frame();
  EXPECT_EQ(wall, r.pixel(200, 200));  // 0x5555 leaves the first pixel out
  EXPECT_EQ(15, r.pixel(201, 200));
  EXPECT_EQ(15, r.pixel(259, 200));
  // The same line once more, pixel for pixel: still seen, though the memory
  // did not change where it runs.
  console::draw_line(r.s->ega, 200, 200, 260, 200, 15, 0x5555);
  numra::set_background_request(r.s->mem);
  r.frame();
  EXPECT_EQ(15, r.pixel(201, 200));
  r.frame();
  EXPECT_EQ(wall, r.pixel(201, 200));
  EXPECT_EQ(wall, r.pixel(259, 200));
}

TEST(driver, lines_run_under_the_bubble_and_are_kept_to_the_window) {
  rig r;
  r.s->put(12, {230, 80}, 1);  // covers x 230..235, y 200..203
  console::draw_line(r.s->ega, 220, 201, 240, 201, 15);
  console::draw_line(r.s->ega, 60, 130, 100, 130, 15);  // starts left of the window
  r.frame();
  EXPECT_EQ(15, r.pixel(225, 201));
  EXPECT_EQ(14, r.pixel(232, 201));
  EXPECT_EQ(15, r.pixel(90, 130));
  EXPECT_EQ(15, r.pixel(70, 130));  // outside the window the line stays as drawn
  r.frame();
  EXPECT_EQ(wall, r.pixel(90, 130));
}

TEST(driver, copy_block_shows_the_label_and_it_stays) {
  rig r;
  r.s->put(18, {440, 158}, 1);  // the body over the label's place (x 440..443, y 278..280)
  r.frame();
  r.s->word(70, 5, 21974), r.s->word(70, 7, (21974 + (584 - 120) * 80) % 65536);
  r.s->word(71, 1, 4), r.s->word(71, 3, 14);
  r.s->call(entry::copy_block);
  EXPECT_EQ(13, r.pixel(432, 274));
  EXPECT_EQ(13, r.pixel(463, 287));
  EXPECT_EQ(wall, r.pixel(464, 287));
  EXPECT_EQ(wall, r.pixel(432, 288));
  EXPECT_EQ(12, r.pixel(440, 278));  // the body is still drawn over it
  r.s->put(18, {300, 100}, 1);
  r.frame();
  EXPECT_EQ(13, r.pixel(440, 278));  // and when it has gone, the label is there
  EXPECT_EQ(13, r.kept(28000, 450, 280));
}

// Whatever draws pictures of the screen redraws only the rows the memory
// marked: every visible row an entry changes must be marked.
TEST(driver, every_visible_row_an_entry_changes_is_marked_as_changed) {
  struct step {
    const char* name;
    std::function<void(rig&)> run;
  };
  const auto copy_label_to = [](rig& r, int destination) {
    r.s->word(70, 5, destination), r.s->word(70, 7, (21974 + (584 - 120) * 80) % 65536);
    r.s->word(71, 1, 4), r.s->word(71, 3, 14);
    r.s->call(entry::copy_block);
  };
  const step steps[] = {
      {"a body appears",
       [](rig& r) {
         r.s->put(18, {440, 158}, 1), r.frame();
       }},
      {"the body moves",
       [](rig& r) {
         r.s->put(18, {300, 40}, 1), r.frame();
       }},
      {"a bubble over it",
       [](rig& r) {
         r.s->put(12, {301, 41}, 1), r.frame();
       }},
      {"a line for one frame",
       [](rig& r) {
         console::draw_line(r.s->ega, 100, 300, 500, 310, 15);
         numra::set_background_request(r.s->mem);
         r.frame();
       }},
      {"the line gone", [](rig& r) { r.frame(); }},
      {"a label in the window", [&](rig& r) { copy_label_to(r, 21974); }},
      {"a label above it", [&](rig& r) { copy_label_to(r, 10 * 80 + 54); }},
      {"everything gone",
       [](rig& r) {
         r.s->put(18, {300, 40}, 0), r.s->put(12, {301, 41}, 0);
         r.frame();
       }},
  };
  rig r;
  for (const step& st : steps) {
    const auto before = r.s->ega.planes;
    const std::uint64_t changes = r.s->ega.changes;
    st.run(r);
    int rows_changed = 0;
    for (int y = 0; y < console::ega_height; ++y) {
      const auto first = static_cast<std::ptrdiff_t>(y * console::ega_bytes_per_row);
      bool changed = false;
      for (std::size_t p = 0; p < 4; ++p)
        changed |= !std::equal(before[p].begin() + first,
                               before[p].begin() + first + console::ega_bytes_per_row,
                               r.s->ega.planes[p].begin() + first);
      if (!changed) continue;
      ++rows_changed;
      EXPECT_GT(r.s->ega.row_changed[static_cast<std::size_t>(y)], changes)
          << st.name << ": row " << y;
    }
    EXPECT_GT(rows_changed, 0) << st.name;
  }
}

TEST(driver, a_shape_without_pixels_draws_nothing) {
  for (const auto& [w, h] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{0, 0}}) {
    rig r;
    const auto sprites = numra::resources::sprite_file({{"body", {{1, block(w, h, 12)}}, {18}}});
    std::copy(sprites.begin(), sprites.end(), r.s->mem.bytes.begin() + 3072);
    const auto before = r.s->ega.planes;
    r.s->put(18, {200, 100}, 1);
    r.frame();
    EXPECT_EQ(before, r.s->ega.planes) << w << " x " << h;
  }
}

// The first byte of the colours of a shape's first span (its first two
// pixels), where the driver reads it in the driver memory.
std::uint8_t& first_colours(scene& sc, int object_row, int shape) {
  namespace d = numra::driver;
  const auto spr = std::span<const std::uint8_t>(sc.mem.bytes).subspan(d::sprite_load_offset);
  const unsigned set = spr[8 + static_cast<std::size_t>(object_row)];
  const std::size_t set_at = d::read_le16(spr, 8 + d::format::object_rows + 1 + 2 * set);
  const std::size_t p = d::read_le16(spr, set_at + 2 * static_cast<unsigned>(shape));
  // Past the shape's header (6 bytes), its first row's count of spans and
  // the first span's place and length.
  return sc.mem.bytes[d::sprite_load_offset + p + 6 + 1 + 2];
}

TEST(driver, a_shape_changed_in_the_sprite_data_is_drawn_as_it_is_now) {
  rig r;
  r.s->put(18, {200, 100}, 1);
  r.frame();
  ASSERT_EQ(12, r.pixel(200, 220));
  first_colours(*r.s, 18, 1) = 0x97;
  r.frame();
  EXPECT_EQ(9, r.pixel(200, 220));
  EXPECT_EQ(7, r.pixel(201, 220));
  EXPECT_EQ(12, r.pixel(202, 220));
}

// A shape falls in its bytes in eight ways as it moves a pixel at a time;
// each way draws it the same, moved.
TEST(driver, a_shape_moved_by_a_pixel_is_the_same_shape_a_pixel_further) {
  using namespace numra;
  const auto drawn_at = [](int x) {
    auto s = numra_test::plain_scene();
    s->put(obj_body, {x, 130}, 1);
    s->put(obj_bubble, {x + 12, 72}, 21);
    s->put(obj_hand1, {x + 30, 140}, 6);
    s->call(entry::draw_frame);
    return s;
  };
  const auto at_first = drawn_at(224);
  int figure = 0;
  for (int y = 120; y < 350; ++y)
    for (int x = 200; x < 340; ++x)
      figure += at_first->ega.get_pixel(x, y) != numra_test::plain_colour;
  ASSERT_GT(figure, 500);
  for (int moved = 1; moved <= 9; ++moved) {
    const auto s = drawn_at(224 + moved);
    int differing = 0;
    for (int y = 120; y < 350; ++y)
      for (int x = 190; x < 360; ++x)
        differing += s->ega.get_pixel(x + moved, y) != at_first->ega.get_pixel(x, y);
    EXPECT_EQ(0, differing) << "moved by " << moved;
  }
}

// A frame draws again only where something may have changed since the frame
// before; it must come out as the same frame drawn over a copy of the memory,
// which the driver has never drawn into, from the same words. The scene is
// numra's own, with its real sprites.
TEST(driver, each_frame_is_the_frame_drawn_over_a_memory_never_drawn_into) {
  namespace res = numra::resources;
  using namespace numra;
  auto s = res::start(numra_test::resources());
  const auto posed = [](int x, auto more) {
    return [x, more](scene& sc) {
      res::pose p;
      p.body = {x, 130};
      more(p);
      res::compose(sc, p);
    };
  };
  const auto nothing = [](res::pose&) {};
  struct step {
    const char* name;
    std::function<void(scene&)> before_frame;
  };
  const step steps[] = {
      {"the figure at home", posed(224, nothing)},
      {"the same frame again", [](scene&) {}},
      {"a step right", posed(228, nothing)},
      {"a step of three pixels", posed(231, nothing)},
      {"an arm up with the pen", posed(231,
                                       [](res::pose& p) {
                                         p.arm1 = 4, p.hand1 = 6, p.extra = {{"pen", 1}};
                                       })},
      {"the bubble with the tries", posed(231,
                                          [](res::pose& p) {
                                            p.bubble = 21, p.extra = {{"tries", 42}};
                                          })},
      {"a card in the other hand",
       posed(300, [](res::pose& p) { p.arm2 = 5, p.hand2 = 6, p.card = 507, p.bubble = 21; })},
      {"the random digits roll",
       [](scene& sc) {
         sc.put(obj_random_digit1, {111, 121}, 7), sc.put(obj_random_digit3, {134, 121}, 9);
       }},
      {"sight lines for one frame",
       [](scene& sc) {
         console::draw_line(sc.ega, 330, 233, 470, 275, 15, 0x5555);
         console::draw_line(sc.ega, 338, 235, 480, 275, 15, 0x5555);
         set_background_request(sc.mem);
       }},
      {"the lines gone", [](scene&) {}},
      {"a letter written into the window",
       [](scene& sc) { console::draw_glyph(sc.ega, 19, 40, 'A', 14); }},
      {"a pixel set under the figure", [](scene& sc) { sc.ega.set_pixel(310, 260, 4); }},
      {"the window's background taken from the screen",
       [](scene& sc) {
         console::draw_glyph(sc.ega, 20, 20, 'B', 13);
         set_background_request(sc.mem);
         sc.call(entry::capture_background);
       }},
      {"a band of the background written and marked",
       [](scene& sc) {
         const unsigned first = background_offset + 100 * 80, last = first + 6 * 80;
         for (unsigned at = first; at < last; ++at) sc.ega.planes[2][at] ^= 0xF0;
         sc.ega.mark_offsets(first, last);
       }},
      {"a picture put into the background",
       [](scene& sc) {
         res::canvas band(640, 350, 3);
         band.fill(0, 200, 639, 240, 9);
         sc.load_picture(res::picture_file(band), second_picture_offset, 80);
         sc.mem.set_word(driver::words::picture_destination, background_offset);
         sc.call(entry::transfer_picture);
       }},
      {"a label copied into a cell",
       [](scene& sc) {
         set_block_copy(sc.mem, 21974, 21974 + (584 - 120) * 80);
         sc.call(entry::copy_block);
       }},
      {"the body's colours changed in the sprite data",
       [&](scene& sc) { first_colours(sc, obj_body, 1) ^= 0x33; }},
      {"the figure walks on", posed(240, nothing)},
      {"a narrower window",
       [](scene& sc) {
         sc.mem.set_word(driver::words::window_left, 160);
         sc.mem.set_word(driver::words::window_bottom, 300);
       }},
      {"the whole window again",
       [](scene& sc) {
         sc.mem.set_word(driver::words::window_left, window_left);
         sc.mem.set_word(driver::words::window_bottom, window_bottom);
       }},
      {"everything gone",
       [](scene& sc) {
         for (int row = 1; row <= 26; ++row) sc.put(row, {}, 0);
       }},
  };
  for (const step& st : steps) {
    st.before_frame(*s);
    const auto fresh = std::make_unique<scene>(*s);
    s->call(entry::draw_frame);
    fresh->call(entry::draw_frame);
    int differing = 0;
    for (std::size_t p = 0; p < 4; ++p)
      for (std::size_t at = 0; at < console::ega_plane_size; ++at)
        differing += s->ega.planes[p][at] != fresh->ega.planes[p][at];
    EXPECT_EQ(0, differing) << st.name;
  }
}

// A picture file's data is checked whole: the start-up's empty buffer is the
// only "no picture" the driver takes, so zeros, another layout or a picture
// with more or less than its planes are refused.
TEST(driver, a_picture_file_must_hold_one_whole_picture) {
  canvas pic(640, 350, wall);
  pic.fill(100, 100, 200, 150, 9);
  const std::vector<std::uint8_t> good = numra::resources::picture_file(pic);
  EXPECT_NO_THROW(numra::driver::check_picture(good));
  auto changed = [&good](auto change) {
    std::vector<std::uint8_t> d = good;
    change(d);
    return d;
  };
  const struct {
    const char* what;
    std::vector<std::uint8_t> data;
    const char* message;
  } bad[] = {
      {"zeros", std::vector<std::uint8_t>(good.size(), 0), "no picture of numra's"},
      {"another magic", changed([](auto& d) { d[3] = 'X'; }), "no picture of numra's"},
      {"only the magic", {good.begin(), good.begin() + 4}, "the picture ends early"},
      {"another version", changed([](auto& d) { d[4] = 2; }),
       "the picture is of another data version"},
      {"one byte short", changed([](auto& d) { d.pop_back(); }), "the picture ends early"},
      {"one byte more", changed([](auto& d) { d.push_back(0); }),
       "the picture is followed by other data"},
  };
  for (const auto& b : bad) {
    try {
      numra::driver::check_picture(b.data);
      ADD_FAILURE() << b.what << " taken as a picture";
    } catch (const numra::driver::driver_error& e) {
      EXPECT_STREQ(b.message, e.what()) << b.what;
    }
  }
}

}  // namespace
