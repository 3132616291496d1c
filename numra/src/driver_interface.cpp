#include "driver_interface.h"

#include <algorithm>

#include "console/console.h"

namespace numra {

std::int16_t memory_block::word(int row, int field) const {
  const std::size_t at = static_cast<std::size_t>(16 * row + 2 * field);
  const auto v = static_cast<std::uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
  return static_cast<std::int16_t>(v);
}

void memory_block::set_word(int row, int field, int value) {
  const std::size_t at = static_cast<std::size_t>(16 * row + 2 * field);
  const auto v = static_cast<std::uint16_t>(value);
  bytes.at(at) = static_cast<std::uint8_t>(v & 0xFF);
  bytes.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

void load_bsave(const std::filesystem::path& path, const std::string& name, memory_block& block,
                std::size_t offset, data_check check) {
  const std::size_t limit = offset < block.bytes.size() ? block.bytes.size() - offset : 0;
  const std::vector<std::uint8_t> file = read_bsave_file(path, name, limit);
  const std::span<const std::uint8_t> data = bsave_data(file, name, limit);
  if (check) check(data, name);
  std::copy(data.begin(), data.end(),
            block.bytes.begin() + static_cast<std::ptrdiff_t>(std::min(offset, block.bytes.size())));
}

void call_driver(console::console& con, const memory_block& driver_memory,
                 const memory_block& screen_buffer, driver::entry e) {
  driver::call(e, driver_memory.view(), screen_buffer.view(), con.ega());
  con.touch();
}

void set_background_request(memory_block& m) {
  m.set_word(45, 0, -1);
  m.set_word(45, 1, -1);
  m.set_word(45, 2, 736);
  m.set_word(45, 3, 736);
  m.set_word(46, 0, background_offset + window_left / 8);
  m.set_word(46, 1, (window_right - window_left + 1) / 8);
  m.set_word(46, 2, window_bottom - window_top + 1);
}

void set_block_copy(memory_block& m, int destination, int source) {
  m.set_word(70, 5, destination % 65536);
  m.set_word(70, 7, source % 65536);
  m.set_word(71, 1, 4);
  m.set_word(71, 3, 14);
}

std::int16_t object_shape(const memory_block& m, int row) {
  return m.word(row, 0);
}
std::int16_t object_x(const memory_block& m, int row) {
  return m.word(row, 1);
}
std::int16_t object_y(const memory_block& m, int row) {
  return m.word(row, 2);
}
void set_object_shape(memory_block& m, int row, int shape) {
  m.set_word(row, 0, shape);
}
void move_object(memory_block& m, int row, int x, int y) {
  m.set_word(row, 1, x);
  m.set_word(row, 2, y);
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
  return {t, u == 0 ? 10 : u};
}

card_digits card_digit_shapes(int value) {
  const int h = value / 100;
  const int rest = value - 100 * h;
  const int t = rest / 10;
  const int u = rest - 10 * t;
  return {h, t == 0 && h != 0 ? 10 : t, u == 0 ? 10 : u};
}

}  // namespace numra
