// Where the program and the animation driver meet: the two memory blocks, the
// scene object rows inside driver_memory, the driver's parameter words and its
// four entries, and the loader of the BSAVE resource files.
//
// The program writes words into driver_memory and then calls an entry; the
// driver reads the words (and screen_buffer) and draws into the console's EGA
// memory. Nothing is ever read back from the driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "bsave.h"
#include "driver.h"
#include "driver_words.h"

namespace console {
class console;
}

namespace numra {

// A byte block seen as rows of eight signed 16-bit little-endian words, each
// named by driver_words.h.
struct memory_block {
  std::vector<std::uint8_t> bytes;

  std::int16_t word(driver::word_at w) const;
  // Stores value modulo 65,536, so that 46720 and -1 go in as the driver
  // expects them.
  void set_word(driver::word_at w, int value);
  std::span<const std::uint8_t> view() const { return bytes; }
};

// Scene object rows of driver_memory; each row's words 0, 1, 2 are shape, x, y.
enum object_row : int {
  obj_start_mark = 1,
  obj_line_pointer = 2,
  obj_card = 3,
  obj_random_digit1 = 4,
  obj_random_digit2 = 5,
  obj_random_digit3 = 6,
  obj_card_digit1 = 7,
  obj_card_digit2 = 8,
  obj_card_digit3 = 9,
  obj_roll_mark = 10,
  obj_input_tray = 11,
  obj_bubble = 12,
  obj_arm2 = 13,
  obj_hand2 = 14,
  obj_bubble_digit1 = 16,
  obj_bubble_digit2 = 17,
  obj_body = 18,
  obj_arm1 = 19,
  obj_hand1 = 20,
  obj_head = 21,
  obj_bubble_link = 22,
  obj_pen = 23,
  obj_cell1 = 24,
  obj_cell2 = 25,
  obj_cell3 = 26,
};
inline constexpr int first_object_row = 1;
inline constexpr int last_object_row = 26;

using driver::driver_load_offset;
using driver::sprite_load_offset;
inline constexpr std::size_t picture_load_offset = 0;

// The animation window, in screen pixels.
inline constexpr int window_left = 80;
inline constexpr int window_right = 575;
inline constexpr int window_top = 120;
inline constexpr int window_bottom = 353;

using driver::background_offset;
using driver::second_picture_offset;

// What row 45 word 5 says about screen_buffer's whereabouts. The driver is
// handed the block itself, so the word is a fixed tag rather than an address.
inline constexpr int screen_buffer_segment = 0x6000;

// What a file's data must hold beyond being a BSAVE image: throws
// resource_error naming `name` when it does not.
using data_check = void (*)(std::span<const std::uint8_t> data, const std::string& name);

// Loads the data of the BSAVE file at path into block at byte offset, at most
// what the block holds above offset. Checks the whole file (and its data with
// `check`, if given) before the block is touched, so a refused file writes
// nothing. Throws resource_error naming `name` (see bsave.h).
void load_bsave(const std::filesystem::path& path, const std::string& name, memory_block& block,
                std::size_t offset, data_check check = nullptr);

// Calls one driver entry with the two blocks and shows the result.
void call_driver(console::console& con, const memory_block& driver_memory,
                 const memory_block& screen_buffer, driver::entry e);

// Writes the background_request words: the window as shown is to be taken
// as the background (and lines drawn on the screen go with the next frame).
void set_background_request(memory_block& driver_memory);

// Writes the block copy words for a 32 × 14 block from source to destination
// (video offsets, modulo 65,536).
void set_block_copy(memory_block& driver_memory, int destination, int source);

// Scene object fields.
std::int16_t object_shape(const memory_block& m, int row);
std::int16_t object_x(const memory_block& m, int row);
std::int16_t object_y(const memory_block& m, int row);
void set_object_shape(memory_block& m, int row, int shape);
void set_object_x(memory_block& m, int row, int x);
void set_object_y(memory_block& m, int row, int y);
void move_object(memory_block& m, int row, int x, int y);
void put_object(memory_block& m, int row, int x, int y, int shape);

// The try count in the bubble: shapes of the tens and units digit objects.
struct bubble_digits {
  int tens = 0;
  int units = 0;
};
bubble_digits try_count_digits(int tries);

// The number on the card (0..999): shapes of its three digit objects.
struct card_digits {
  int hundreds = 0;
  int tens = 0;
  int units = 0;
};
card_digits card_digit_shapes(int value);

}  // namespace numra
