// What a class must be able to read in numra's pictures: every label against
// what lies behind it, and, frame by frame through a whole game, the line
// being run next to the figure and its bubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "build.h"
#include "built_resources.h"
#include "console/text_screen.h"
#include "driver.h"
#include "figure.h"
#include "main_scenario.h"
#include "numra_run.h"
#include "text.h"

namespace {

using numra::driver::entry;
namespace res = numra::resources;
using numra_test::plain_scene;
using numra_test::resources;

// The relative luminance of one of the 16 colours, as WCAG 2 reckons it.
double luminance(int colour) {
  const std::uint32_t rgb = console::palette_rgb.at(static_cast<std::size_t>(colour));
  const auto linear = [](std::uint32_t byte) {
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) +
         0.0722 * linear(rgb & 0xFF);
}

double contrast(int a, int b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(legibility, contrast_is_reckoned_as_wcag_does) {
  EXPECT_NEAR(21.0, contrast(0, 15), 1e-9);
  EXPECT_NEAR(1.0, contrast(7, 7), 1e-9);
  EXPECT_NEAR(3.21, contrast(7, 8), 0.01);  // light grey on dark grey
}

// Where a text's ink lies, and the lowest contrast between an ink pixel and
// any other colour touching it (its eight neighbours): what lies behind a
// letter is what it must stand out from.
struct ink_contrast {
  int ink_pixels = 0;
  double lowest = 21.0;
  int worst_behind = -1;
};

template <typename Pixel>
ink_contrast measure(Pixel pixel, int x0, int y0, int x1, int y1, int ink, int ignore = -1) {
  ink_contrast m;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (pixel(x, y) != ink) continue;
      ++m.ink_pixels;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int behind = pixel(x + dx, y + dy);
          if (behind == ink || behind == ignore) continue;
          if (const double c = contrast(ink, behind); c < m.lowest)
            m.lowest = c, m.worst_behind = behind;
        }
    }
  return m;
}

// A pixel of the whole video memory, the off-screen part too.
int video_pixel(const console::ega_memory& ega, int x, int y) {
  const auto offset = static_cast<std::size_t>(y * console::ega_bytes_per_row + x / 8);
  const int bit = 0x80 >> (x % 8);
  int colour = 0;
  for (std::size_t p = 0; p < 4; ++p)
    if (offset < ega.planes[p].size() && (ega.planes[p][offset] & bit)) colour |= 1 << p;
  return colour;
}

// A text the layout writes into a picture, and its letters' cells.
struct label {
  std::string text;
  bool second_picture_only = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int ink = 0;
};

std::size_t letters(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Every "text" and the "listing" of layout.txt, with the cell sizes its
// fonts' file names give (6x9-..., 7x14B-...).
std::vector<label> labels_of_the_layout() {
  const std::string dir = std::string(SOURCE_DIR) + "/numra/resources/";
  std::map<std::string, std::pair<int, int>> cell;
  std::vector<label> found;
  bool second_only = false;
  for (const auto& line : res::read_lines(dir + "layout.txt")) {
    std::istringstream words(line);
    std::string keyword, name;
    words >> keyword;
    if (keyword == "font") {
      std::string file;
      words >> name >> file;
      cell[name] = {std::stoi(file), std::stoi(file.substr(file.find('x') + 1))};
    } else if (keyword == "picture") {
      words >> name;
      second_only = name == "1";
    } else if (keyword == "text" || keyword == "listing") {
      label l;
      std::string ink;
      words >> name >> l.x0 >> l.y0;
      const auto [w, h] = cell.at(name);
      std::size_t columns = 0, rows = 1;
      if (keyword == "text") {
        words >> ink >> std::ws;
        std::getline(words, l.text);
        columns = letters(l.text) - 2;  // the quotes
      } else {
        int pitch = 0;
        words >> pitch >> ink;
        l.text = "the listing";
        const auto listing = res::read_lines(dir + "listing.txt");
        rows = listing.size();
        for (const auto& row : listing) columns = std::max(columns, letters(row));
      }
      l.second_picture_only = second_only;
      l.x1 = l.x0 + w * static_cast<int>(columns) - 1;
      l.y1 = l.y0 + h * static_cast<int>(rows) - 1;
      l.ink = res::colour_of_word(ink);
      found.push_back(l);
    }
  }
  return found;
}

// The labels of the scene, read from the screen as the program shows it at
// start-up: the first picture on the screen, the second (with the cell
// labels) in video memory from row 584 for the window's top row 120.
TEST(legibility, every_label_of_the_picture_stands_out_by_4_5_to_1) {
  const auto labels = labels_of_the_layout();
  ASSERT_GE(labels.size(), 13u);
  numra_test::numra_run r;
  r.started();
  const console::ega_memory& ega = r.con.ega();
  for (const auto& l : labels) {
    const int shift = l.second_picture_only ? 464 : 0;
    const auto pixel = [&](int x, int y) { return video_pixel(ega, x, y + shift); };
    const ink_contrast m = measure(pixel, l.x0, l.y0, l.x1, l.y1, l.ink);
    EXPECT_GT(m.ink_pixels, 4) << l.text << ": no letters in colour " << l.ink << " there";
    EXPECT_GE(m.lowest, 4.5) << l.text << " in colour " << l.ink << " against colour "
                             << m.worst_behind;
  }
}

// A plain magenta scene (a colour the sprites do not use) with the real
// sprites, so that a test sees exactly what the objects it puts draw.

constexpr int plain = numra_test::plain_colour;

// Every bubble of bubbles.txt, drawn alone: the pixels of its text's colour
// against every other colour touching them (its paper, and for black text
// the rim and the shade too).
TEST(legibility, every_bubble_text_stands_out_by_4_5_to_1) {
  int bubbles = 0;
  for (const auto& line :
       res::read_lines(std::string(SOURCE_DIR) + "/numra/resources/bubbles.txt")) {
    std::istringstream words(line);
    std::string keyword, font, ink_word;
    int shape = 0;
    if (!(words >> keyword >> shape >> font >> ink_word) || keyword != "bubble") continue;
    ++bubbles;
    const int ink = res::colour_of_word(ink_word.substr(0, ink_word.find('/')));
    auto s = plain_scene();
    s->put(12, {300, 100}, shape);
    s->call(entry::draw_frame);
    const auto pixel = [&](int x, int y) { return s->ega.get_pixel(x, y); };
    const ink_contrast m = measure(pixel, 80, 120, 575, 349, ink, plain);
    EXPECT_GT(m.ink_pixels, 8) << "bubble " << shape;
    EXPECT_GE(m.lowest, 4.5) << "bubble " << shape << " in colour " << ink << " against colour "
                             << m.worst_behind;
  }
  EXPECT_GE(bubbles, 19);
}

}  // namespace

namespace {

// The scene objects of one frame: shape, x and y of rows 1..26.
using frame_objects = std::array<int, 3 * 27>;

// Every different frame of a whole game (secret 225 at 09:30:00: a guess
// below, one above, one right), as the driver was given it.
const std::set<frame_objects>& frames_of_a_whole_game() {
  static const std::set<frame_objects> frames = [] {
    std::set<frame_objects> seen;
    numra_test::numra_run r(
        "Enter wait 100 \"100\" Enter wait 100 \"300\" Enter wait 100 \"225\" Enter",
        9 * 3600.0 + 30 * 60);
    r.started();
    r.s.frame_observer = [&](const numra::numra_state& st) {
      frame_objects f{};
      for (int row = 1; row <= 26; ++row) {
        f[3 * row] = numra::object_shape(st.driver_memory, row);
        f[3 * row + 1] = numra::object_x(st.driver_memory, row);
        f[3 * row + 2] = numra::object_y(st.driver_memory, row);
      }
      seen.insert(f);
    };
    numra::run_scenario(r.s);
    return seen;
  }();
  return frames;
}

// The pixels that some of a frame's objects draw, alone on the plain scene,
// one bit each in the video memory's own order (80 bytes a row, bit 7 the
// leftmost): a pixel is drawn where one of its planes differs from the plain
// colour's. Bits, as a whole game's thousands of frames are compared eight
// pixels at a time.
using drawn_pixels = std::vector<std::uint8_t>;

// The animation window, x 80 to 575 and y 120 to 349, in whole bytes.
constexpr int window_top = 120, window_first_byte = 80 / 8, window_last_byte = 575 / 8;

drawn_pixels draw_alone(const frame_objects& f, std::initializer_list<int> rows) {
  auto s = plain_scene();
  for (const int row : rows)
    if (f[3 * row] > 0) s->put(row, {f[3 * row + 1], f[3 * row + 2]}, f[3 * row]);
  s->call(entry::draw_frame);
  drawn_pixels drawn(console::ega_visible_bytes);
  for (int y = window_top; y < console::ega_height; ++y)
    for (int b = window_first_byte; b <= window_last_byte; ++b) {
      const auto at = static_cast<std::size_t>(y * console::ega_bytes_per_row + b);
      unsigned differs = 0;
      for (std::size_t p = 0; p < 4; ++p)
        differs |= s->ega.planes[p][at] ^ ((plain >> p & 1) != 0 ? 0xFFu : 0u);
      drawn[at] = static_cast<std::uint8_t>(differs);
    }
  return drawn;
}

void mark(drawn_pixels& d, int x, int y) {
  d[static_cast<std::size_t>(y * console::ega_bytes_per_row + x / 8)] |=
      static_cast<std::uint8_t>(0x80 >> (x % 8));
}

// The same, kept for the objects that stand still while the figure moves
// (the pointer, a bubble): a whole game draws each of them anew a thousand
// times otherwise.
drawn_pixels drawn_alone(const frame_objects& f, std::initializer_list<int> rows) {
  if (std::find(rows.begin(), rows.end(), 18) != rows.end()) return draw_alone(f, rows);
  static std::map<std::vector<int>, drawn_pixels> kept;
  std::vector<int> key;
  for (const int row : rows)
    key.insert(key.end(), {row, f[3 * row], f[3 * row + 1], f[3 * row + 2]});
  auto at = kept.find(key);
  if (at == kept.end()) at = kept.emplace(key, draw_alone(f, rows)).first;
  return at->second;
}

int overlap(const drawn_pixels& a, const drawn_pixels& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += std::popcount(static_cast<unsigned>(a[i] & b[i]));
  return n;
}

constexpr int row_pointer = 2, row_bubble = 12, row_body = 18;

// The pointer is drawn over the figure: beside the figure's head, where it
// stands at home while it reads lines 10 to 14, the pointer must lie on none
// of its pixels. (Walking to the memory on line 16 the figure passes under
// it, for a few frames.)
TEST(legibility, the_line_pointer_lies_on_no_part_of_the_figure_at_home) {
  int frames = 0, on_figure = 0;
  for (const auto& f : frames_of_a_whole_game()) {
    if (f[3 * row_pointer] == 0 || f[3 * row_body + 1] != 224) continue;
    ++frames;
    const int n = overlap(drawn_alone(f, {row_pointer}), drawn_alone(f, {13, 14, 18, 19, 20, 21}));
    on_figure += n > 0;
    EXPECT_EQ(n, 0) << "pointer at line " << (f[3 * row_pointer + 2] + 6) / 9 << ", body at "
                    << f[3 * row_body + 1] << ", " << f[3 * row_body + 2];
  }
  EXPECT_GT(frames, 100);
  EXPECT_EQ(on_figure, 0);
}

// The line being run is the pointer's line: its pointer and every letter of
// it stay in sight while a bubble is shown, at home and on every walk.
TEST(legibility, a_bubble_never_covers_the_line_being_run) {
  const auto& picture = resources().pictures[0];
  int frames = 0, covering = 0;
  for (const auto& f : frames_of_a_whole_game()) {
    if (f[3 * row_pointer] == 0 || f[3 * row_bubble] == 0) continue;
    ++frames;
    auto line = drawn_alone(f, {row_pointer});
    const int l = (f[3 * row_pointer + 2] + 6) / 9;
    for (int y = 9 * l + 115; y <= 9 * l + 123; ++y)
      for (int x = 274; x < 560; ++x)
        if (picture.get(x, y) == 14) mark(line, x, y);
    // Where the figure stands in front of the listing, what it hides is not
    // the bubble's doing.
    const auto figure = drawn_alone(f, {13, 14, 18, 19, 20, 21});
    for (std::size_t i = 0; i < line.size(); ++i) line[i] &= static_cast<std::uint8_t>(~figure[i]);
    const int n = overlap(line, drawn_alone(f, {row_bubble, 22, 16, 17}));
    if (n > 0) {
      ++covering;
      std::printf("bubble %d over line %d, body at %d,%d: %d px\n", f[3 * row_bubble], l,
                  f[3 * 18 + 1], f[3 * 18 + 2], n);
    }
  }
  EXPECT_GT(frames, 100);
  EXPECT_EQ(covering, 0);
}

}  // namespace
