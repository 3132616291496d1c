// The strip of words beside the window's picture, without a window: where it
// goes for a size (under the picture in a window, in the bars of a wide
// fullscreen, at the edge with the strip off), the window's sizes with it,
// what it says when, and how its text is wrapped and drawn with the font.
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/font.h"
#include "window/strip_drawing.h"
#include "window/strip_layout.h"
#include "window/strip_text.h"

namespace console::window {
void PrintTo(const pixel_rect& r, std::ostream* os) {
  *os << r.w << " x " << r.h << " at " << r.x << "," << r.y;
}
void PrintTo(const text_box& b, std::ostream* os) {
  PrintTo(b.area, os);
  *os << " (" << b.columns << " x " << b.rows << (b.narration ? " narration" : "")
      << (b.state ? " state" : "") << ")";
}
void PrintTo(const pixel_size& s, std::ostream* os) { *os << s.w << " x " << s.h; }
}  // namespace console::window

namespace {

using namespace console::window;
using console::cp;

TEST(window_strip, layouts_put_the_words_under_the_picture_or_beside_it_never_on_it) {
  struct case_ {
    const char* what;
    int w, h;
    bool strip, fullscreen;
    window_layout want;
  };
  const text_box none{};
  // clang-format off
  const case_ table[] = {
      {"the start size with the strip: two rows of the picture's own size under it", 933, 768, true, false,
       {{0, 0, 933, 700}, none, {{0, 706, 933, 56}, 80, 2, true, true}, none}},
      {"640 x 480: the picture smaller by the strip, its bars beside it", 640, 480, true, false,
       {{28, 0, 583, 437}, none, {{28, 441, 583, 35}, 80, 2, true, true}, none}},
      {"a window without the strip is the picture alone", 640, 480, false, false,
       {{0, 0, 640, 480}, none, none, none}},
      {"fullscreen 16:9: the picture keeps the height, the words go into the bars", 1920, 1080, true, true,
       {{240, 0, 1440, 1080}, {{12, 12, 216, 1037}, 15, 30, true, false}, none,
        {{1692, 12, 216, 1037}, 15, 30, false, true}}},
      {"fullscreen 16:9 without the strip: the state at the right edge", 1920, 1080, false, true,
       {{240, 0, 1440, 1080}, none, none, {{1692, 12, 216, 1037}, 15, 30, false, true}}},
      {"fullscreen 5:4: no bars beside, the strip under a smaller picture", 1280, 1024, true, true,
       {{18, 0, 1244, 933}, none, {{18, 941, 1244, 75}, 80, 2, true, true}, none}},
      {"fullscreen 5:4 without the strip: one line in the bar under the picture", 1280, 1024, false, true,
       {{0, 32, 1280, 960}, none, {{0, 994, 1272, 28}, 109, 1, false, true}, none}},
      {"fullscreen 16:10 at 1280 x 800: bars too narrow for 15 columns", 1280, 800, true, true,
       {{154, 0, 972, 729}, none, {{154, 735, 972, 58}, 80, 2, true, true}, none}},
      {"fullscreen 4:3 without the strip: no room outside the picture", 1024, 768, false, true,
       {{0, 0, 1024, 768}, none, none, none}},
  };
  // clang-format on
  for (const auto& c : table) {
    const window_layout got = lay_out(c.w, c.h, c.strip, c.fullscreen);
    EXPECT_EQ(c.want.picture, got.picture) << c.what;
    EXPECT_EQ(c.want.left, got.left) << c.what;
    EXPECT_EQ(c.want.below, got.below) << c.what;
    EXPECT_EQ(c.want.right, got.right) << c.what;
  }
}

// Whatever the size: every box lies inside the window and outside the
// picture, and a box has room for its cells at no less than the font's size.
TEST(window_strip, no_box_ever_covers_the_picture_or_leaves_the_window) {
  const auto overlaps = [](const pixel_rect& a, const pixel_rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  for (int w = 160; w <= 2600; w += 37)
    for (int h = 120; h <= 1700; h += 41)
      for (const bool strip : {false, true})
        for (const bool fullscreen : {false, true}) {
          const window_layout l = lay_out(w, h, strip, fullscreen);
          for (const text_box& b : {l.left, l.below, l.right}) {
            if (b.empty()) continue;
            SCOPED_TRACE(testing::Message()
                         << w << " x " << h << " strip " << strip << " fullscreen " << fullscreen);
            EXPECT_FALSE(overlaps(b.area, l.picture));
            EXPECT_GE(b.area.x, 0);
            EXPECT_GE(b.area.y, 0);
            EXPECT_LE(b.area.x + b.area.w, w);
            EXPECT_LE(b.area.y + b.area.h, h);
          }
          EXPECT_EQ(strip, !l.left.empty() || (!l.below.empty() && l.below.narration))
              << w << " x " << h;
        }
}

TEST(window_strip, the_window_grows_by_the_strip_and_the_picture_keeps_its_size) {
  struct case_ {
    int w, h;
    pixel_size start_with, start_without;
  };
  // clang-format off
  const case_ starts[] = {
      {1280, 1024, {933, 768}, {933, 700}},
      {1920, 1080, {933, 768}, {933, 700}},
      {2560, 1440, {1400, 1152}, {1867, 1400}},  // 1400 lines and their strip would not fit
      {800, 600, {467, 384}, {467, 350}},
      {400, 300, {316, 260}, {347, 260}},     // smaller than 350 lines: the largest that fits
  };
  // clang-format on
  for (const auto& c : starts) {
    EXPECT_EQ(c.start_with, start_size_with_strip(c.w, c.h, true)) << c.w << " x " << c.h;
    EXPECT_EQ(c.start_without, start_size_with_strip(c.w, c.h, false)) << c.w << " x " << c.h;
  }
  EXPECT_EQ((pixel_size{933, 768}), size_after_strip_toggle(933, 700, true));
  EXPECT_EQ((pixel_size{933, 700}), size_after_strip_toggle(933, 768, false));
  // On and off again, in windows of any shape: the picture stands still.
  for (int w = 160; w <= 2000; w += 23)
    for (int h = 120; h <= 1400; h += 29) {
      const pixel_rect before = lay_out(w, h, false, false).picture;
      const pixel_size on = size_after_strip_toggle(w, h, true);
      const pixel_rect with = lay_out(on.w, on.h, true, false).picture;
      ASSERT_EQ(before.w, with.w) << w << " x " << h;
      ASSERT_EQ(before.h, with.h) << w << " x " << h;
      const pixel_size off = size_after_strip_toggle(on.w, on.h, false);
      const pixel_rect after = lay_out(off.w, off.h, false, false).picture;
      ASSERT_EQ(before.w, after.w) << w << " x " << h;
      ASSERT_EQ(before.h, after.h) << w << " x " << h;
    }
}

TEST(window_strip, the_title_and_the_strip_say_the_state_in_the_same_words) {
  struct case_ {
    std::string controls;
    bool paused;
    std::string notice, title;
  };
  const case_ table[] = {
      {"", false, "", "numra"},
      {"2×", false, "", "numra – 2×"},
      {"", true, "", "numra – paus (Pause fortsätter, mellanslag eller → tar ett steg)"},
      {"½×, spelar in numra-001.gif", true, "sparad som numra-002.png",
       "numra – ½×, spelar in numra-001.gif – paus (Pause fortsätter, mellanslag eller → tar ett "
       "steg) – sparad som numra-002.png"},
      {"", false, "sparad som numra-004.gif", "numra – sparad som numra-004.gif"},
  };
  for (const auto& c : table) {
    const std::string words = state_words(c.controls, c.paused, c.notice);
    EXPECT_EQ(c.title, title_text("numra", words));
  }
}

TEST(window_strip, what_shows_when) {
  const std::string keys = teaching_keys_text;
  struct step {
    double t;
    const char* what;  // "shown", "state WORDS", "narrate WORDS", or a look at the strip
    bool strip, fullscreen;
    std::string narration, state;
  };
  // One run of the window, in real seconds, with what each moment shows.
  const step run[] = {
      {0, "shown", true, false, "", keys},
      {1, "look", true, false, "", keys},  // the keys, the first time the strip shows
      {1, "look", false, false, "", ""},   // nothing outside the title in a window
      {2, "narrate Rad 5: INPUT G", true, false, "Rad 5: INPUT G", keys},
      {9.9, "look", true, false, "Rad 5: INPUT G", keys},
      {10, "look", true, false, "Rad 5: INPUT G", ""},  // they stood their 10 s
      {11, "state 2×", true, false, "Rad 5: INPUT G", "2×"},
      {12, "look", false, true, "", "2×"},  // off in fullscreen: at the edge for 4 s
      {14.9, "look", false, true, "", "2×"},
      {15, "look", false, true, "", ""},
      {15, "look", true, true, "Rad 5: INPUT G", "2×"},  // the strip keeps saying it
      {16, "state ", true, false, "Rad 5: INPUT G", ""},
      {17, "shown", true, false, "Rad 5: INPUT G", ""},  // once only: no keys again
  };
  strip_text text;
  for (const step& s : run) {
    const std::string what = s.what;
    if (what == "shown") text.strip_shown(s.t);
    else if (what.rfind("state ", 0) == 0) text.set_state(what.substr(6), s.t);
    else if (what.rfind("narrate ", 0) == 0) text.narrate(what.substr(8));
    const strip_lines got = text.at(s.t, s.strip, s.fullscreen);
    EXPECT_EQ(s.narration, got.narration) << "at " << s.t << " s, " << what;
    EXPECT_EQ(s.state, got.state) << "at " << s.t << " s, " << what;
    EXPECT_EQ(s.state == keys, got.keys_hint) << "at " << s.t << " s, " << what;
  }
}

TEST(window_strip, the_keys_give_way_to_the_state_for_good_and_the_host_wakes_when_they_go) {
  const std::string paused = state_words("", true, "");
  strip_text text;
  text.strip_shown(100);
  EXPECT_TRUE(text.at(101, true, false).keys_hint);
  EXPECT_EQ(110, text.next_change(101));
  text.set_state(paused, 103);
  EXPECT_EQ(paused, text.at(104, true, false).state);
  text.set_state("", 105);
  EXPECT_EQ("", text.at(106, true, false).state);  // the pause over, the keys do not come back
  EXPECT_EQ(std::numeric_limits<double>::infinity(), text.next_change(106));
  text.set_state("2×", 200);
  EXPECT_EQ(204, text.next_change(201));  // the edge's time
}

TEST(window_strip, text_becomes_the_fonts_glyphs_with_stand_ins_for_what_it_lacks) {
  struct case_ {
    const char* utf8;
    std::string glyphs;
  };
  const case_ table[] = {
      {"Är G < X? 100 < 225 – ja", cp("Är G < X? 100 < 225 - ja")},
      {"2×", "2x"},
      {"mellanslag eller → tar", "mellanslag eller \x1A tar"},
      {"”MITT TAL” … €", "\"MITT TAL\" ... ?"},
      {"å ä ö · é", "\x86 \x84 \x94 \xFA \x82"},
  };
  for (const auto& c : table) EXPECT_EQ(c.glyphs, strip_glyphs(c.utf8)) << c.utf8;
}

TEST(window_strip, lines_break_between_words_and_a_key_stays_whole_where_it_fits) {
  struct case_ {
    std::string text;
    int columns;
    std::vector<std::string> lines;
  };
  const std::string keys = strip_glyphs(teaching_keys_text);
  // clang-format off
  const case_ table[] = {
      {cp("Processorn lägger X = 373 i minnet, i rutan X"), 15,
       {cp("Processorn"), cp("lägger X = 373"), "i minnet, i", "rutan X"}},
      {"Rad 5: INPUT G", 80, {"Rad 5: INPUT G"}},
      {"kunde inte spara numra-0001234567.gif", 8,
       {"kunde", "inte", "spara", "numra-00", "01234567", ".gif"}},
      {"", 80, {}},
      // Under the picture the keys run on with dots, in a bar one a line.
      {keys, 80, {"Pause: paus \xFA Ctrl+F11/F12: saktare/fortare \xFA Ctrl+Skift+F5: spela in \xFA",
                  cp("Ctrl+T: text på/av")}},
      {keys, 15, {"Pause: paus", "Ctrl+F11/F12:", "saktare/fortare", "Ctrl+Skift+F5:", "spela in",
                  "Ctrl+T: text", cp("på/av")}},
  };
  // clang-format on
  for (const auto& c : table) EXPECT_EQ(c.lines, wrap_glyphs(c.text, c.columns)) << c.text;
}

TEST(window_strip, a_box_has_the_narration_then_the_state_in_their_colours) {
  const text_box below{{0, 706, 933, 56}, 80, 2, true, true};
  const text_box left{{12, 12, 216, 1037}, 15, 30, true, false};
  const strip_lines both{"Rad 5: INPUT G", "2×", false};
  EXPECT_EQ((std::vector<box_line>{{"Rad 5: INPUT G", narration_colour}, {"2x", state_colour}}),
            box_lines(below, both));
  EXPECT_EQ((std::vector<box_line>{{"Rad 5: INPUT G", narration_colour}}), box_lines(left, both));
  // Without words of the program's the state takes the first row.
  EXPECT_EQ((std::vector<box_line>{{"2x", state_colour}}), box_lines(below, {"", "2×", false}));
  // No more lines than the box has rows.
  const text_box one_row{{0, 0, 100, 20}, 10, 1, true, true};
  EXPECT_EQ(1u, box_lines(one_row, {"ett tv\xC3\xA5 tre fyra fem", "2×", false}).size());
  const auto keys = box_lines(below, {"", teaching_keys_text, true});
  ASSERT_EQ(2u, keys.size());
  EXPECT_EQ(keys_colour, keys[1].colour);
}

TEST(window_strip, the_image_holds_the_fonts_glyphs_cell_by_cell) {
  const text_box box{{0, 0, 30, 20}, 3, 2, true, true};
  const box_image img = draw_box(box, {"A", "b", false});
  ASSERT_EQ(24, img.w);
  ASSERT_EQ(28, img.h);
  const auto& a = console::glyph_of('A');
  const auto& b = console::glyph_of('b');
  int lit = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      int want = 0;
      if (x < 8 && y < 14 && (a[static_cast<std::size_t>(y)] & (0x80 >> x)))
        want = narration_colour;
      if (x < 8 && y >= 14 && (b[static_cast<std::size_t>(y - 14)] & (0x80 >> x)))
        want = state_colour;
      EXPECT_EQ(want, img.at(x, y)) << x << "," << y;
      lit += want != 0;
    }
  EXPECT_GT(lit, 20);  // the glyphs are there at all
}

}  // namespace
