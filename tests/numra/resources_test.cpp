// numra's resource files as the build made them, and the sprites and
// pictures they hold: within their blocks, every pose joined up, the listing
// and the memory where the demonstration looks for them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "build.h"
#include "built_resources.h"
#include "driver.h"
#include "figure.h"
#include "numra_run.h"

namespace {

using numra::driver::entry;
namespace res = numra::resources;
using numra_test::plain_scene;
using numra_test::resources;

const std::string resource_dir = NUMRA_RESOURCE_DIR;

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(resources, files_are_bsave_images_within_their_blocks) {
  const struct {
    const char* name;
    std::size_t limit;
  } files[] = {
      {"RITMO.KOD", 63760}, {"numra0.sna", 64002}, {"numra1.sna", 64002}, {"numra.SPR", 60944}};
  for (const auto& f : files) {
    const auto bytes = read_file(resource_dir + "/" + f.name);
    ASSERT_GE(bytes.size(), 8u) << f.name;
    EXPECT_EQ(0xFD, bytes[0]) << f.name;
    const std::size_t length = static_cast<std::size_t>(bytes[5] | (bytes[6] << 8));
    EXPECT_EQ(bytes.size() - 7, length) << f.name;
    EXPECT_LE(length, f.limit) << f.name;
  }
}

TEST(resources, the_files_hold_what_the_sources_say) {
  const auto& b = resources();
  const auto kod = read_file(resource_dir + "/RITMO.KOD");
  EXPECT_EQ(b.driver_id, std::vector<std::uint8_t>(kod.begin() + 7, kod.end()));
  const auto spr = read_file(resource_dir + "/numra.SPR");
  EXPECT_EQ(b.sprite_data, std::vector<std::uint8_t>(spr.begin() + 7, spr.end()));
}

// The pictures are drawn from a copy of the start-up and of the composer's
// tables (the tool runs before the program can be built): they must not
// drift from the program's.
TEST(resources, the_pictures_start_from_the_programs_start_up) {
  numra_test::numra_run r;
  r.started();
  const auto s = res::start(resources());
  EXPECT_EQ(s->mem.bytes, r.s.driver_memory.bytes);
  EXPECT_EQ(s->buffer.bytes, r.s.screen_buffer.bytes);
  for (std::size_t i = 0; i < 11; ++i) {
    const auto same = [&](res::point p, numra::offset o) { return p.x == o.x && p.y == o.y; };
    EXPECT_TRUE(same(res::arm_offset[i], r.s.arm_offset[i])) << "arm " << i;
    EXPECT_TRUE(same(res::hand_offset[i], r.s.hand_offset[i])) << "hand " << i;
    EXPECT_TRUE(same(res::hand_shape_offset[i], r.s.hand_shape_offset[i])) << "hand shape " << i;
    EXPECT_TRUE(same(res::hold_offset[i], r.s.hold_offset[i])) << "hold " << i;
  }
}

int drawn_pixels(const res::scene& s) {
  int n = 0;
  for (int y = 120; y < 350; ++y)
    for (int x = 80; x <= 575; ++x) n += s.ega.get_pixel(x, y) != 5;
  return n;
}

TEST(resources, every_shape_the_demonstration_shows_has_a_picture) {
  const struct {
    int row;
    std::vector<int> shapes;
  } used[] = {
      {1, {1}},
      {2, {1}},
      {3, {1}},
      {4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {10, {1}},
      {11, {1}},
      {12, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21}},
      {13, {1, 2, 3, 4, 5, 7, 10}},
      {14, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {18, {1, 2, 3}},
      {19, {1, 2, 3, 4, 8, 9}},
      {20, {2, 3, 4, 5, 6}},
      {21, {1, 3, 4, 5, 6, 7, 8, 9}},
      {22, {1}},
      {23, {1}},
      {24, {1, 2}},
      {26, {1, 2}},
  };
  auto s = plain_scene();
  for (const auto& u : used)
    for (const int shape : u.shapes) {
      for (int row = 1; row <= 26; ++row) s->word(row, 0, 0);
      s->put(u.row, {300, 100}, shape);
      s->call(entry::draw_frame);
      EXPECT_GT(drawn_pixels(*s), 4) << "row " << u.row << " shape " << shape;
    }
}

// The figure's parts of a pose, drawn alone, make one piece: no limb floats.
// Pixels touching at a corner count as joined.
TEST(resources, every_pose_of_the_demonstration_joins_up) {
  const auto poses = res::read_poses(std::string(SOURCE_DIR) + "/numra/resources/poses.txt");
  ASSERT_GE(poses.size(), 30u);
  auto s = plain_scene();
  constexpr int left = 80, top = 120, width = 496, height = 230;
  for (const auto& p : poses) {
    for (int row = 1; row <= 26; ++row) s->word(row, 0, 0);
    res::compose(*s, p);
    for (const int row : {1, 2, 4, 5, 6, 10, 11, 12, 16, 17, 22, 24, 25, 26}) s->word(row, 0, 0);
    s->call(entry::draw_frame);
    std::vector<char> unseen(static_cast<std::size_t>(width * height), 0);
    int left_to_see = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (s->ega.get_pixel(left + x, top + y) != 5)
          unseen[static_cast<std::size_t>(y * width + x)] = 1, ++left_to_see;
    ASSERT_GT(left_to_see, 0) << p.name;
    int pieces = 0;
    for (std::size_t start = 0; start < unseen.size(); ++start) {
      if (!unseen[start]) continue;
      ++pieces;
      std::vector<std::size_t> todo{start};
      unseen[start] = 0;
      while (!todo.empty()) {
        const int at = static_cast<int>(todo.back());
        todo.pop_back();
        const int x = at % width, y = at / width;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const auto n = static_cast<std::size_t>(ny * width + nx);
            if (unseen[n]) unseen[n] = 0, todo.push_back(n);
          }
      }
    }
    EXPECT_EQ(1, pieces) << "pose \"" << p.name << "\" falls apart";
  }
}

TEST(resources, listing_lines_end_where_the_sight_lines_do) {
  // The sweep ends of lines 1..16 in screen columns (line 16 read on to the
  // end of its last part, program_line 18).
  const int sweep_end[16] = {394, 526, 392, 326, 326, 322, 362, 526,
                             386, 526, 304, 352, 312, 358, 310, 526};
  const res::canvas& pic = resources().pictures[0];
  for (int line = 1; line <= 16; ++line) {
    const int look_row = 9 * line + 122;
    int first = 640, last = -1;
    for (int y = look_row - 7; y <= look_row; ++y)
      for (int x = 262; x < 560; ++x)
        if (pic.get(x, y) == 14) first = std::min(first, x), last = std::max(last, x);
    EXPECT_GE(first, 274) << "line " << line;
    EXPECT_LT(first, 274 + 3 * 6) << "line " << line;  // at most two blanks of indent
    EXPECT_GE(last, sweep_end[line - 1] - 14) << "line " << line;
    EXPECT_LE(last, sweep_end[line - 1] + 10) << "line " << line;
  }
}

TEST(resources, the_second_picture_differs_only_by_the_cell_labels) {
  const auto& pics = resources().pictures;
  const struct { int x, y; } labels[] = {{432, 274}, {448, 296}, {472, 318}};
  auto in_label = [&](int x, int y) {
    for (const auto& l : labels)
      if (x >= l.x && x < l.x + 32 && y >= l.y && y < l.y + 14) return true;
    return false;
  };
  int label_pixels[3] = {0, 0, 0};
  for (int y = 120; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool differ = pics[0].get(x, y) != pics[1].get(x, y);
      if (!in_label(x, y)) {
        ASSERT_FALSE(differ) << "at " << x << ", " << y;
        continue;
      }
      for (int i = 0; i < 3; ++i)
        if (x >= labels[i].x && x < labels[i].x + 32 && y >= labels[i].y && y < labels[i].y + 14)
          label_pixels[i] += differ;
    }
  for (int i = 0; i < 3; ++i) EXPECT_GT(label_pixels[i], 10) << "label " << i + 1;
}

// Where the program writes text, the picture is black, with a margin round
// the end prompt so that nothing drawn seems to belong to it.
TEST(resources, the_places_of_the_programs_texts_are_black) {
  const struct {
    const char* what;
    int x0, y0, x1, y1;
  } places[] = {
      {"output area, rows 1..6, columns 26..67 (a kept guess line)", 200, 0, 535, 83},
      {"end prompt, row 25, columns 19..60, and two columns each side", 128, 336, 495, 349},
      {"Redo from start and the prompt again, rows 2..8 from column 1", 0, 14, 119, 111},
  };
  const res::canvas& pic = resources().pictures[0];
  for (const auto& p : places)
    for (int y = p.y0; y <= p.y1; ++y)
      for (int x = p.x0; x <= p.x1; ++x)
        ASSERT_EQ(0, pic.get(x, y)) << p.what << " at " << x << ", " << y;
}

TEST(resources, bubble_21_keeps_room_for_the_try_count) {
  // The digits stand 50 and 60 pixels in and 2 down from the bubble's point:
  // there the bubble is plain paper, and a digit drawn there stays inside it.
  auto s = plain_scene();
  s->put(12, {300, 100}, 21);
  s->call(entry::draw_frame);
  for (int y = 222; y < 222 + 11; ++y)
    for (int x = 350; x < 367; ++x) EXPECT_EQ(15, s->ega.get_pixel(x, y)) << x << ", " << y;
  s->put(16, {350, 102}, 1), s->put(17, {360, 102}, 10);
  s->call(entry::draw_frame);
  int ink = 0;
  for (int y = 217; y < 237; ++y)
    for (int x = 345; x < 372; ++x) {
      EXPECT_NE(5, s->ega.get_pixel(x, y))
          << "a digit reaches out of the bubble at " << x << ", " << y;
      ink += s->ega.get_pixel(x, y) == 0;
    }
  EXPECT_GT(ink, 20);
}

}  // namespace

namespace bubble_and_machine {

using res::point;

void draw(res::scene& s) { s.call(entry::draw_frame); }

// The random machine's three digits (8, the fullest) and, unless the pose
// has it pulled, its lever, where the start-up puts them.
void put_machine(res::scene& s, const res::pose& p) {
  s.put(4, {111, 121}, 8), s.put(5, {122, 121}, 8), s.put(6, {134, 121}, 8);
  s.put(10, {150, 116}, p.extra.count("mark") ? p.extra.at("mark") : 1);
}

}  // namespace bubble_and_machine

// At the random machine the figure stands in front of it and is never cut:
// drawn with the machine, every pixel of the figure is as drawn alone. And
// the machine still reads: no part of the figure lies over a digit, and only
// the hand that takes the lever covers its knob.
TEST(resources, the_figure_at_the_machine_is_whole_and_the_digits_and_lever_read) {
  using namespace bubble_and_machine;
  const auto poses = res::read_poses(std::string(SOURCE_DIR) + "/numra/resources/poses.txt");
  int at_machine = 0;
  for (const auto& p : poses) {
    if (p.body.x != 120) continue;  // the body's place at the machine
    ++at_machine;
    auto figure = plain_scene(), machine = plain_scene(), both = plain_scene();
    for (int row = 1; row <= 26; ++row) figure->word(row, 0, 0), machine->word(row, 0, 0);
    res::compose(*figure, p);
    draw(*figure);
    put_machine(*machine, p);
    draw(*machine);
    for (int row = 1; row <= 26; ++row) both->word(row, 0, 0);
    put_machine(*both, p);
    res::compose(*both, p);
    draw(*both);
    int cut = 0, digits_hidden = 0, lever_hidden = 0;
    for (int y = 120; y < 350; ++y)
      for (int x = 80; x <= 575; ++x) {
        const int f = figure->ega.get_pixel(x, y), m = machine->ega.get_pixel(x, y);
        if (f != 5 && both->ega.get_pixel(x, y) != f) ++cut;
        if (f != 5 && m != 5) (y >= 236 ? digits_hidden : lever_hidden)++;
      }
    EXPECT_EQ(cut, 0) << p.name << ": pixels of the figure drawn over";
    EXPECT_EQ(digits_hidden, 0) << p.name << ": pixels of the digits hidden";
    if (p.arm2 != 7) {
      EXPECT_EQ(lever_hidden, 0) << p.name << ": pixels of the lever hidden";
    }
  }
  EXPECT_GE(at_machine, 5);
}

// At home a bubble never hides the line the figure reads while it stands:
// neither the line pointer nor the line's first word (x 256..310 on its
// rows), for every bubble and the lines it is shown with.
TEST(resources, a_bubble_at_home_leaves_the_pointer_and_the_first_word_in_sight) {
  using namespace bubble_and_machine;
  struct shown {
    int bubble, body_y, first_line, last_line;
  };
  const shown cases[] = {
      {1, 130, 1, 1},    {3, 130, 2, 2},    {4, 130, 3, 3},  {5, 130, 4, 4},   {6, 118, 5, 5},
      {7, 118, 6, 6},    {8, 118, 7, 7},    {9, 118, 9, 9},  {12, 118, 8, 10}, {13, 118, 8, 8},
      {14, 118, 10, 10}, {15, 118, 1, 16},  {16, 118, 1, 5}, {17, 118, 9, 14}, {18, 118, 5, 16},
      {20, 118, 16, 16}, {21, 118, 16, 16},
  };
  for (const auto& c : cases) {
    auto s = plain_scene();
    for (int row = 1; row <= 26; ++row) s->word(row, 0, 0);
    const point b{224, c.body_y};
    s->put(22, b + point{22, -32}, 1);
    s->put(12, b + point{12, -58}, c.bubble);
    draw(*s);
    for (int line = c.first_line; line <= c.last_line; ++line) {
      int covered = 0;
      for (int y = 9 * line + 114; y <= 9 * line + 124; ++y)
        for (int x = 256; x <= 310; ++x) covered += s->ega.get_pixel(x, y) != 5;
      EXPECT_EQ(covered, 0) << "bubble " << c.bubble << " over line " << line;
    }
  }
}
