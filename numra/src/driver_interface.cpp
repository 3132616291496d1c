/*
 * Puts words and resource files into the two memory blocks and hands them to the animation driver.
 * Word access goes through checked_byte, so a bad row or field throws instead of touching foreign
 * bytes. The setters only change memory: nothing appears until call_driver runs an entry on the
 * blocks. The digit functions at the end turn numbers into the shape numbers that such setters
 * store.
 */
#include "driver_interface.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "console/console.h"

namespace numra {

namespace {

// Gives a word's byte offset only if both of its bytes lie inside the block; negative rows and
// fields are refused before the offset is looked at.
std::size_t checked_byte(const std::vector<std::uint8_t>& bytes, driver::word_at w) {
  if (w.row < 0 || w.field < 0 || w.byte() + 2 > bytes.size())
    throw std::out_of_range("no word " + std::to_string(w.row) + "." + std::to_string(w.field));
  return w.byte();
}

}  // namespace

std::int16_t memory_block::word(driver::word_at w) const {
  return static_cast<std::int16_t>(driver::read_le16(bytes, checked_byte(bytes, w)));
}

void memory_block::set_word(driver::word_at w, int value) {
  driver::write_le16(bytes, checked_byte(bytes, w), value);
}

void load_bsave(const std::filesystem::path& path, const std::string& name, memory_block& block,
                std::size_t offset, data_check check) {
  // An offset at or past the end gives a limit of 0, so only an image without data is accepted,
  // and the clamp below keeps the copy's iterator valid.
  const std::size_t limit = offset < block.bytes.size() ? block.bytes.size() - offset : 0;
  const std::vector<std::uint8_t> file = read_bsave_file(path, name, limit);
  const std::span<const std::uint8_t> data = bsave_data(file, name, limit);
  if (check) check(data, name);
  const auto at = static_cast<std::ptrdiff_t>(std::min(offset, block.bytes.size()));
  std::copy(data.begin(), data.end(), block.bytes.begin() + at);
}

void call_driver(console::console& con, const memory_block& driver_memory,
                 const memory_block& screen_buffer, driver::entry e) {
  driver::call(e, driver_memory.view(), screen_buffer.view(), con.ega());
  con.touch();
}

void set_background_request(memory_block& m) {
  namespace w = driver::words;
  // A row is eight 16-bit words, hence 16 bytes: this is the byte offset of the request row.
  const int block = w::request_block_row * 16;
  m.set_word(w::request_flag1, -1);
  m.set_word(w::request_flag2, -1);
  m.set_word(w::request_first_block, block);
  m.set_word(w::request_last_block, block);
  // Eight pixels share a byte, so the window starts 80 / 8 = 10 bytes into a line and is 496 / 8 =
  // 62 bytes wide; it has 234 lines.
  m.set_word(w::background_destination, background_offset + window_left / 8);
  m.set_word(w::background_width, (window_right - window_left + 1) / 8);
  m.set_word(w::background_lines, window_bottom - window_top + 1);
}

void set_block_copy(memory_block& m, int destination, int source) {
  namespace w = driver::words;
  m.set_word(w::copy_destination, destination % 65536);
  m.set_word(w::copy_source, source % 65536);
  m.set_word(w::copy_width, 4);
  m.set_word(w::copy_lines, 14);
}

std::int16_t object_shape(const memory_block& m, int row) {
  return m.word(driver::object_word(row, driver::shape_field));
}
std::int16_t object_x(const memory_block& m, int row) {
  return m.word(driver::object_word(row, driver::x_field));
}
std::int16_t object_y(const memory_block& m, int row) {
  return m.word(driver::object_word(row, driver::y_field));
}
void set_object_shape(memory_block& m, int row, int shape) {
  m.set_word(driver::object_word(row, driver::shape_field), shape);
}
void set_object_x(memory_block& m, int row, int x) {
  m.set_word(driver::object_word(row, driver::x_field), x);
}
void set_object_y(memory_block& m, int row, int y) {
  m.set_word(driver::object_word(row, driver::y_field), y);
}
void move_object(memory_block& m, int row, int x, int y) {
  set_object_x(m, row, x);
  set_object_y(m, row, y);
}
void put_object(memory_block& m, int row, int x, int y, int shape) {
  move_object(m, row, x, y);
  set_object_shape(m, row, shape);
}

bubble_digits try_count_digits(int tries) {
  // Two digits are all the bubble holds: from 100 tries on it shows 99.
  if (tries > 99) tries = 99;
  const int t = tries / 10;
  const int u = tries - 10 * t;
  // Shape 10 is the digit zero, while shape 0 is an absent digit: 7 gives {0, 7} and 20 gives {2,
  // 10}.
  return {t, u == 0 ? 10 : u};
}

card_digits card_digit_shapes(int value) {
  const int h = value / 100;
  const int rest = value - 100 * h;
  const int t = rest / 10;
  const int u = rest - 10 * t;
  // A zero in the tens is drawn only behind a hundreds digit: 305 gives {3, 10, 5}, 40 gives {0,
  // 4, 10} and 0 gives {0, 0, 10}.
  return {h, t == 0 && h != 0 ? 10 : t, u == 0 ? 10 : u};
}

}  // namespace numra
