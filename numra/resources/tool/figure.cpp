// The tool makes the resource files that numra's own library is built
// after, so it cannot link that library: the words, objects, window and digit
// rules come from numra_model, but the start-up's order, the initial objects,
// the offset tables and the composer's placing are copies here. The test
// resources.the_pictures_start_from_the_programs_start_up holds them to the
// program's.
#include "figure.h"

#include <sstream>
#include <utility>

#include "text.h"

namespace numra::resources {

// Indexed by the arm's shape and added to the body's point, for both arms; the second arm gets a
// further shift in compose. Shape 1 on a body at (224, 130) puts the arm at (242, 148).
const std::array<point, 11> arm_offset = {{{0, 0},
                                           {18, 18},
                                           {23, 18},
                                           {23, 18},
                                           {23, 18},
                                           {23, 18},
                                           {23, 18},
                                           {45, -4},
                                           {-6, 12},
                                           {1, 20},
                                           {8, 12}}};
// Indexed by the arm's shape, not the hand's, and added to the arm's point, so a hand follows its
// arm. With the arm at (242, 148) in shape 1, the hand goes to (241, 164).
const std::array<point, 11> hand_offset = {{{0, 0},
                                            {-1, 16},
                                            {0, 17},
                                            {7, 16},
                                            {13, 15},
                                            {25, 7},
                                            {25, 0},
                                            {0, 0},
                                            {0, 0},
                                            {0, 0},
                                            {0, 15}}};
// Indexed by the second hand's own shape and added on top of hand_offset; compose does not use it
// for the first hand. Only shapes 7 to 10 move the hand.
const std::array<point, 11> hand_shape_offset = {{{0, 0},
                                                  {0, 0},
                                                  {0, 0},
                                                  {0, 0},
                                                  {0, 0},
                                                  {0, 0},
                                                  {0, 0},
                                                  {0, -7},
                                                  {0, -18},
                                                  {-28, 0},
                                                  {-16, -18}}};
// Indexed by the hand's shape: the way from the hand's point to what it holds, the card for the
// second hand and the pen for the first.
const std::array<point, 11> hold_offset = {{{0, 0},
                                            {0, 0},
                                            {0, 21},
                                            {8, 21},
                                            {14, 19},
                                            {32, 6},
                                            {30, -2},
                                            {30, -2},
                                            {17, -2},
                                            {-30, -2},
                                            {-28, -2}}};

// The driver is handed its arguments as words in mem, so they are written before the calls. The
// data must fit into buffer behind picture_load_offset, since std::copy does not check the room.
void scene::load_picture(const byte_file& data, int destination, int extra) {
  namespace w = driver::words;
  mem.set_word(w::picture_destination, destination), mem.set_word(w::picture_extra, extra);
  mem.set_word(w::buffer_segment, screen_buffer_segment), mem.set_word(w::picture_source, 0);
  // Clears what the previous picture left, so that a shorter one is not followed by its remains.
  std::fill(buffer.bytes.begin(), buffer.bytes.end(), 0);
  std::copy(data.begin(), data.end(), buffer.bytes.begin() + picture_load_offset);
  mem.set_word(w::picture_end, 65440), mem.set_word(w::picture_reserved, 0);
  // These words are the same for both pictures; only destination and extra tell the two loads
  // apart.
  mem.set_word(w::window_part_offset, second_picture_offset),
      mem.set_word(w::window_part_bytes, 18720);
  call(driver::entry::transfer_picture);
  // The capture has to follow the transfer, or it would run before this picture is in place.
  set_background_request(mem);
  call(driver::entry::capture_background);
}

// The start-up's order: driver, first transfer, window, both pictures, sprites,
// the fixed objects.
std::unique_ptr<scene> start(const built& b) {
  auto owned = std::make_unique<scene>();
  scene& s = *owned;
  std::copy(b.driver_id.begin(), b.driver_id.end(), s.mem.bytes.begin() + driver_load_offset);
  // Runs before a window or picture word is set here, so mem holds only the driver's data and
  // zeros.
  s.call(driver::entry::transfer_picture);
  s.mem.set_word(driver::words::window_left, window_left);
  s.mem.set_word(driver::words::window_right, window_right);
  s.mem.set_word(driver::words::window_top, window_top);
  s.mem.set_word(driver::words::window_bottom, window_bottom);
  s.load_picture(b.picture_data[0], 0, 0);
  s.load_picture(b.picture_data[1], second_picture_offset, 80);
  std::copy(b.sprite_data.begin(), b.sprite_data.end(), s.mem.bytes.begin() + sprite_load_offset);
  s.put(obj_line_pointer, {260, 3}, 1);
  s.put(obj_random_digit1, {111, 121}, 1), s.put(obj_random_digit2, {122, 121}, 5);
  s.put(obj_random_digit3, {134, 121}, 3);
  s.put(obj_roll_mark, {150, 116}, 1);
  s.put(obj_input_tray, {165, 96}, 1);
  // The cells get their places now but shape 0; compose later changes only the shape.
  s.put(obj_cell1, {407, 152}, 0), s.put(obj_cell2, {429, 174}, 0), s.put(obj_cell3, {451, 196}, 0);
  s.put(obj_body, {224, 130}, 1);
  return owned;
}

// One frame of the composer: every part placed from the body.
void compose(scene& s, const pose& p) {
  // The points form a chain from body to arm to hand to card or pen, so each must be worked out
  // before the next. Arm and hand shapes index tables of eleven entries and must lie in 0..10.
  const point b = p.body;
  s.put(obj_body, b, p.body_shape);
  s.put(obj_head, b + point{4, -5}, p.head);
  const point arm1 = b + arm_offset[static_cast<std::size_t>(p.arm1)];
  s.put(obj_arm1, arm1, p.arm1);
  const point hand1 = arm1 + hand_offset[static_cast<std::size_t>(p.arm1)];
  s.put(obj_hand1, hand1, p.hand1);
  // The second arm shares the first one's table, moved 15 left and 10 up: shape 0 on a body at
  // (224, 130) gives (209, 120).
  const point arm2 = b + arm_offset[static_cast<std::size_t>(p.arm2)] + point{-15, -10};
  s.put(obj_arm2, arm2, p.arm2);
  const point hand2 = arm2 + hand_offset[static_cast<std::size_t>(p.arm2)] +
                      hand_shape_offset[static_cast<std::size_t>(p.hand2)];
  s.put(obj_hand2, hand2, p.hand2);
  if (p.bubble > 0) {
    s.put(obj_bubble_link, b + point{22, -32}, 1);
    s.put(obj_bubble, b + point{12, -58}, p.bubble);
    // Bubble 21 has a number in it. Its two digits are placed from the bubble's point just stored,
    // and a pose without the key tries shows 3.
    if (p.bubble == 21) {
      const bubble_digits d = try_count_digits(p.extra.count("tries") ? p.extra.at("tries") : 3);
      s.put(obj_bubble_digit1, s.at(obj_bubble) + point{50, 2}, d.tens);
      s.put(obj_bubble_digit2, s.at(obj_bubble) + point{60, 2}, d.units);
    }
  } else {
    for (const int row : {obj_bubble_link, obj_bubble, obj_bubble_digit1, obj_bubble_digit2})
      s.put(row, {}, 0);
  }
  // Card 0 is a real card; only a negative number hides the card and its digits. A pose with cardx
  // must also have cardy, as at() throws on a missing key, and cardy counts from the top of the
  // screen like the body's y in the file.
  if (p.card >= 0) {
    // A card in the hand, or one lying where the pose says (cardx, cardy).
    const point card = p.extra.count("cardx")
                           ? point{p.extra.at("cardx"), p.extra.at("cardy") - 120}
                           : hand2 + hold_offset[static_cast<std::size_t>(p.hand2)];
    const card_digits d = card_digit_shapes(p.card);
    s.put(obj_card, card, 1);
    // The digits stand 9 apart, at 4, 13 and 22 from the card's left, and move with it.
    s.put(obj_card_digit1, card + point{4, 4}, d.hundreds);
    s.put(obj_card_digit2, card + point{13, 4}, d.tens);
    s.put(obj_card_digit3, card + point{22, 4}, d.units);
  } else {
    for (const int row : {obj_card, obj_card_digit1, obj_card_digit2, obj_card_digit3})
      s.put(row, {}, 0);
  }
  // Hidden first and put back only if the pose has the key, whose value is not read.
  s.put(obj_pen, {}, 0);
  if (p.extra.count("pen")) {
    const point tip = hand1 + hold_offset[static_cast<std::size_t>(p.hand1)];
    s.put(obj_pen, {tip.x + 2, tip.y}, 1);
  }
  const std::array<std::pair<const char*, int>, 3> cells = {
      {{"cell1", obj_cell1}, {"cell2", obj_cell2}, {"cell3", obj_cell3}}};
  // Only the shape is passed on, the place being the one from start. A missing key changes
  // nothing, so a scene used again keeps the cells of the pose before.
  for (const auto& [key, row] : cells)
    if (const auto it = p.extra.find(key); it != p.extra.end())
      set_object_shape(s.mem, row, it->second);
  if (p.extra.count("mark")) set_object_shape(s.mem, obj_roll_mark, p.extra.at("mark"));
  if (p.extra.count("tray")) set_object_shape(s.mem, obj_input_tray, p.extra.at("tray"));
  // Here too the key's presence decides, so start=0 shows the mark as well.
  if (p.extra.count("start")) s.put(obj_start_mark, b + point{42, -34}, 1);
  else s.put(obj_start_mark, {}, 0);
}

std::vector<pose> read_poses(const std::string& path) {
  std::vector<pose> poses;
  for (const std::string& line : read_lines(path)) {
    // The test looks at the very first character, so comments and poses must not be indented.
    if (line.empty() || line[0] == '#') continue;
    // "name" x y body head arm1 hand1 arm2 hand2 [key=value ...]
    const auto q = line.find('"', 1);
    // The closing quote is searched from position 1, past the opening one, so a name may hold
    // spaces.
    if (line[0] != '"' || q == std::string::npos)
      throw tool_error(path + ": a pose begins with its name in quotes");
    pose p;
    p.name = line.substr(1, q - 1);
    std::istringstream w(line.substr(q + 1));
    w >> p.body.x >> p.body.y >> p.body_shape >> p.head >> p.arm1 >> p.hand1 >> p.arm2 >> p.hand2;
    // One check covers all eight numbers: once one is missing or malformed, the stream stays
    // failed for the rest.
    if (!w)
      throw tool_error(path + ": pose \"" + p.name +
                       "\" needs x y body head arm1 hand1 arm2 hand2");
    // The file counts y from the top of the screen, a pose from the window's top: 250 becomes 130.
    p.body.y -= 120;
    std::string kv;
    while (w >> kv) {
      const auto eq = kv.find('=');
      if (eq == std::string::npos) throw tool_error(path + ": " + kv + " is not key=value");
      const int v = number(kv.substr(eq + 1));
      const std::string key = kv.substr(0, eq);
      // card and bubble have fields of their own; other keys go to extra and count only where
      // compose looks them up. A repeated key overwrites, so card=12 card=15 gives 15.
      if (key == "card") p.card = v;
      else if (key == "bubble") p.bubble = v;
      else p.extra[key] = v;
    }
    poses.push_back(p);
  }
  return poses;
}

}  // namespace numra::resources
