// numra's program-wide state: one record that every routine takes.
//
// Each value belongs to the concern named beside it (one source file each);
// the routines of that concern are the ones that change it. The scene objects
// themselves are not copied here: they live in driver_memory, rows 1..26,
// where the animation driver reads them. A restart makes a new record, so
// nothing of a run survives into the next.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver_interface.h"

namespace numra {

struct offset {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const offset&, const offset&) = default;
};

// Index 0 of every offset table is the all-zero entry that shape 0 selects.
using offset_table = std::array<offset, 11>;

struct numra_state {
  explicit numra_state(console::console& c);

  console::console& con;

  // start_up.cpp: where the four resource files are looked for, in order
  // ("" is the current folder).
  std::vector<std::filesystem::path> resource_folders;

  // driver_interface.cpp: the two blocks the program shares with the driver;
  // empty until start-up creates them.
  memory_block driver_memory;
  memory_block screen_buffer;

  // frame.cpp: the scene variables and the offset tables.
  std::int16_t body_shape = 0;
  std::int16_t head_shape = 0;
  std::int16_t arm1_shape = 0;
  std::int16_t hand1_shape = 0;
  std::int16_t arm2_shape = 0;
  std::int16_t hand2_shape = 0;
  std::int16_t bubble_shape = 0;
  std::int16_t carrying = 0;
  std::int16_t frame_delay = 0;
  std::int16_t home_x = 0;
  std::int16_t home_y = 0;
  float last_frame_time = 0;
  // Frames the driver has drawn in this run, and who wants to see each one
  // as it is drawn (tests and measurements; nobody in the program itself).
  std::int64_t frames_drawn = 0;
  std::function<void(const numra_state&)> frame_observer;
  offset_table arm_offset{};
  offset_table hand_offset{};
  offset_table hand_shape_offset{};
  offset_table hold_offset{};

  // program_line.cpp
  std::int16_t program_line = 0;
  std::array<std::int16_t, 19> line_end_x{};  // 1..18

  // memory_access.cpp
  std::int16_t cell_row = 0;
  std::int16_t access_count = 0;
  std::array<offset, 4> cell_stand{};  // 1..3

  // game.cpp
  std::int16_t secret_number = 0;
  std::int16_t guess = 0;
  std::int16_t tries = 0;
  std::int16_t card_value = 0;
  std::int16_t output_row = 0;
  std::array<std::string, 7> output_lines{};  // rows 1..6, code page 437
  std::string text_to_type;                   // code page 437
};

}  // namespace numra
