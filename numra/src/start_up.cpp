#include "start_up.h"

#include <array>

#include "console/cp437.h"
#include "console/keys.h"
#include "introduction.h"

namespace numra {

using console::colour;

namespace {

// The built-in data lines, read in this order into the tables. Each offset
// table line holds x, y pairs; hold_offset's line starts at entry 2 (entry 1,
// like entry 0 of every table, is (0, 0)).
constexpr std::array<int, 20> data_arm_offset = {18, 18, 23, 18, 23, 18, 23, 18, 23, 18,
                                                 23, 18, 45, -4, -6, 12, 1,  20, 8,  12};
constexpr std::array<int, 20> data_hand_offset = {-1, 16, 0, 17, 7, 16, 13, 15, 25, 7,
                                                  25, 0,  0, 0,  0, 0,  0,  0,  0,  15};
constexpr std::array<int, 20> data_hand_shape_offset = {0, 0, 0, 0,  0, 0,   0,   0, 0,   0,
                                                        0, 0, 0, -7, 0, -18, -28, 0, -16, -18};
constexpr std::array<int, 18> data_hold_offset = {0,  21, 8,  21, 14, 19,  32, 6,   30,
                                                  -2, 30, -2, 17, -2, -30, -2, -28, -2};
constexpr std::array<int, 18> data_line_end_x = {314, 446, 312, 246, 246, 242, 282, 446, 306,
                                                 446, 224, 272, 232, 278, 230, 370, 380, 446};
constexpr std::array<int, 6> data_cell_stand = {360, 118, 382, 140, 404, 162};
constexpr std::array<offset, 6> data_cell_look = {
    {{356, 155}, {376, 178}, {396, 200}, {440, 155}, {460, 178}, {480, 200}}};

template <std::size_t N, std::size_t M>
void read_pairs(const std::array<int, N>& line, std::array<offset, M>& table, std::size_t first) {
  static_assert(N % 2 == 0);
  for (std::size_t i = 0; i < N / 2; ++i)
    table.at(first + i) = {static_cast<std::int16_t>(line[2 * i]),
                           static_cast<std::int16_t>(line[2 * i + 1])};
}

constexpr colour text_colour = colour::white;

// The initial scene: the fixed objects and where they stand. The figure's
// own parts are placed by the first frame from the body.
struct initial_object {
  int row, shape, x, y;
};
constexpr std::array<initial_object, 9> initial_objects = {{
    {obj_line_pointer, 1, 260, 3},
    {obj_random_digit1, 1, 111, 121},
    {obj_random_digit2, 5, 122, 121},
    {obj_random_digit3, 3, 134, 121},
    {obj_roll_mark, 1, 150, 116},
    {obj_input_tray, 1, 165, 96},
    {obj_cell1, 0, 407, 152},
    {obj_cell2, 0, 429, 174},
    {obj_cell3, 0, 451, 196},
}};

}  // namespace

namespace {

bool is_inside(const std::filesystem::path& p, const std::filesystem::path& folder) {
  std::error_code ec;
  const auto rel = std::filesystem::weakly_canonical(p, ec).lexically_relative(
      std::filesystem::weakly_canonical(folder, ec));
  return !ec && !rel.empty() && *rel.begin() != "..";
}

}  // namespace

std::vector<std::filesystem::path> default_resource_folders() {
  std::vector<std::filesystem::path> folders{std::filesystem::path()};
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
#if defined(NUMRA_RESOURCE_DIR) && defined(NUMRA_BUILD_TREE)
  // The build's own folder serves only programs that run from the build, so
  // that an installed numra never borrows files from a build it came from.
  if (!ec && is_inside(exe, NUMRA_BUILD_TREE)) folders.emplace_back(NUMRA_RESOURCE_DIR);
#endif
  // An installation wherever its prefix is: bin/numra beside share/numra.
  if (!ec) folders.push_back(exe.parent_path().parent_path() / "share" / "numra");
#ifdef NUMRA_INSTALLED_DIR
  folders.emplace_back(NUMRA_INSTALLED_DIR);
#endif
  return folders;
}

std::filesystem::path find_resource(const numra_state& s, const std::string& name) {
  for (const auto& folder : s.resource_folders) {
    const std::filesystem::path p = folder.empty() ? std::filesystem::path(name) : folder / name;
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return p;
  }
  return name;
}

void load_resource(numra_state& s, const std::string& name, memory_block& block,
                   std::size_t offset) {
  load_bsave(find_resource(s, name), name, block, offset);
}

namespace {

void check_picture_file(std::span<const std::uint8_t> data, const std::string& name) {
  try {
    driver::check_picture(data);
  } catch (const driver::driver_error& e) {
    throw resource_error("Bad file mode: " + name + ": " + e.what());
  }
}

}  // namespace

void load_picture(numra_state& s, const std::string& name, int destination, int extra) {
  namespace w = driver::words;
  auto& m = s.driver_memory;
  m.set_word(w::picture_destination, destination);
  m.set_word(w::picture_extra, extra);
  m.set_word(w::buffer_segment, screen_buffer_segment);
  m.set_word(w::picture_source, 0);
  load_bsave(find_resource(s, name), name, s.screen_buffer, picture_load_offset,
             check_picture_file);
  m.set_word(w::picture_end, 65440);
  m.set_word(w::picture_reserved, 0);
  m.set_word(w::window_part_offset, second_picture_offset);
  m.set_word(w::window_part_bytes, 18720);
  call_driver(s.con, m, s.screen_buffer, driver::entry::transfer_picture);
  set_background_request(m);
  call_driver(s.con, m, s.screen_buffer, driver::entry::capture_background);
}

void check_resources(const numra_state& s) {
  // Each file goes through its own load into a block of its own size, so
  // that it is refused exactly as its load at its time would refuse it.
  const struct {
    const char* name;
    std::size_t block_size, offset;
    data_check check;
  } files[] = {
      {"RITMO.KOD", driver::driver_memory_size, driver_load_offset, nullptr},
      {"numra0.sna", driver::screen_buffer_size, picture_load_offset, check_picture_file},
      {"numra1.sna", driver::screen_buffer_size, picture_load_offset, check_picture_file},
      {"numra.SPR", driver::driver_memory_size, sprite_load_offset, nullptr},
  };
  for (const auto& f : files) {
    memory_block scratch{std::vector<std::uint8_t>(f.block_size, 0)};
    load_bsave(find_resource(s, f.name), f.name, scratch, f.offset, f.check);
  }
}

void read_built_in_data(numra_state& s) {
  read_pairs(data_arm_offset, s.arm_offset, 1);
  read_pairs(data_hand_offset, s.hand_offset, 1);
  read_pairs(data_hand_shape_offset, s.hand_shape_offset, 1);
  read_pairs(data_hold_offset, s.hold_offset, 2);
  for (std::size_t i = 0; i < data_line_end_x.size(); ++i)
    s.line_end_x.at(i + 1) = static_cast<std::int16_t>(data_line_end_x[i]);
  read_pairs(data_cell_stand, s.cell_stand, 1);
}

const std::array<offset, 6>& cell_look_data() { return data_cell_look; }

void start_up(numra_state& s) {
  // A damaged file stops the program before anything is shown, rather than
  // after the introduction and the user's Enter; each is still loaded when
  // its step comes.
  check_resources(s);
  s.con.set_mode(console::screen_mode::graphics);
  s.con.seed_random();
  s.driver_memory.bytes.assign(driver::driver_memory_size, 0);
  s.screen_buffer.bytes.assign(driver::screen_buffer_size, 0);
  show_introduction(s);
  s.con.set_colours(text_colour, colour::black);
  load_resource(s, "RITMO.KOD", s.driver_memory, driver_load_offset);
  // Keys typed before this point count: an Enter typed ahead starts at once.
  while (s.con.wait_key() != console::keys::enter) {
  }
  // The scene picture replaces the whole page, so the record of the
  // introduction's characters goes with it.
  s.con.clear_screen();
  call_driver(s.con, s.driver_memory, s.screen_buffer, driver::entry::transfer_picture);
  auto& m = s.driver_memory;
  m.set_word(driver::words::window_left, window_left);
  m.set_word(driver::words::window_right, window_right);
  m.set_word(driver::words::window_top, window_top);
  m.set_word(driver::words::window_bottom, window_bottom);
  load_picture(s, "numra0.sna", 0, 0);
  load_picture(s, "numra1.sna", second_picture_offset, 80);
  load_resource(s, "numra.SPR", s.driver_memory, sprite_load_offset);
  for (int row = first_object_row; row <= last_object_row; ++row) set_object_shape(m, row, 0);

  s.home_x = 224;
  s.home_y = 130;
  s.bubble_shape = 0;
  s.cell_row = 0;
  s.carrying = 0;
  s.body_shape = 1;
  s.head_shape = 3;
  s.arm1_shape = 1;
  s.hand1_shape = 4;
  s.arm2_shape = 0;
  s.hand2_shape = 0;
  put_object(m, obj_body, s.home_x, s.home_y, s.body_shape);
  for (const auto& o : initial_objects) put_object(m, o.row, o.x, o.y, o.shape);

  read_built_in_data(s);
}

end_choice end_prompt(numra_state& s) {
  s.con.set_colours(text_colour, colour::black);
  s.con.locate(25, 19);
  s.con.write_text(console::cp("TRYCK ENTER FÖR OMSTART, ESC FÖR ATT SLUTA"));
  s.con.drop_typed_ahead();
  for (;;) {
    const std::string key = s.con.wait_key();
    if (key == console::keys::enter) return end_choice::restart;
    if (key == console::keys::esc) return end_choice::quit;
  }
}

numra_state::numra_state(console::console& c)
    : con(c), resource_folders(default_resource_folders()) {}

}  // namespace numra
