/*
 * Holds a picture as four bit planes, one bit of a pixel's colour in each, and tracks what
 * changed. Marking visible rows raises changes and stamps those rows with the new value, so a row
 * whose stamp is above a remembered count was touched since. Code that writes planes directly, as
 * draw_glyph does, must mark the rows itself.
 */
#include "console/ega_memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace console {

std::uint64_t ega_memory::next_id() {
  static std::atomic<std::uint64_t> made{0};
  return ++made;
}

ega_memory& ega_memory::operator=(const ega_memory& other) {
  if (this == &other) return *this;
  planes = other.planes;
  lines_drawn = other.lines_drawn;
  lines_drawn_count = other.lines_drawn_count;
  row_changed = other.row_changed;
  changes = other.changes;
  offscreen_changes = other.offscreen_changes;
  // The copied counters can repeat or fall below values read from this object earlier, so a fresh
  // id tells the new contents apart.
  id = next_id();
  return *this;
}

void ega_memory::mark_rows(int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, ega_height);
  if (top >= bottom) return;
  ++changes;
  std::fill(row_changed.begin() + top, row_changed.begin() + bottom, changes);
}

void ega_memory::mark_offsets(unsigned first, unsigned last) {
  // A range reaching past the visible bytes counts here and, for its visible part, also stamps
  // rows below.
  if (first < last && last > static_cast<unsigned>(ega_visible_bytes)) ++offscreen_changes;
  last = std::min(last, static_cast<unsigned>(ega_visible_bytes));
  if (first >= last) return;
  // last is exclusive: a range from 0 to ega_bytes_per_row ends in row 0 and marks that row alone.
  mark_rows(static_cast<int>(first / ega_bytes_per_row),
            static_cast<int>((last - 1) / ega_bytes_per_row) + 1);
}

void ega_memory::set_pixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= ega_width || y >= ega_height) return;
  row_changed[static_cast<std::size_t>(y)] = ++changes;
  const int offset = y * ega_bytes_per_row + x / 8;
  const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  for (int p = 0; p < 4; ++p) {
    auto& byte = planes[static_cast<std::size_t>(p)][static_cast<std::size_t>(offset)];
    if (colour & (1 << p)) byte |= bit;
    else byte &= static_cast<std::uint8_t>(~bit);
  }
}

int ega_memory::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= ega_width || y >= ega_height) return 0;
  const int offset = y * ega_bytes_per_row + x / 8;
  const int bit = 0x80 >> (x % 8);
  int colour = 0;
  for (int p = 0; p < 4; ++p)
    if (planes[static_cast<std::size_t>(p)][static_cast<std::size_t>(offset)] & bit)
      colour |= 1 << p;
  return colour;
}

void ega_memory::clear_visible(int colour) {
  for (int p = 0; p < 4; ++p) {
    const std::uint8_t fill = (colour & (1 << p)) ? 0xFF : 0x00;
    for (int i = 0; i < ega_visible_bytes; ++i)
      planes[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)] = fill;
  }
  mark_rows(0, ega_height);
}

std::uint16_t draw_line(ega_memory& ega, int x0, int y0, int x1, int y1, int colour,
                        std::uint16_t style) {
  // Once the record is full, further lines are still drawn but no longer recorded.
  if (ega.lines_drawn_count < drawn_line_capacity)
    ega.lines_drawn[ega.lines_drawn_count++] = drawn_line{x0, y0, x1, y1, colour, style};
  return walk_line(x0, y0, x1, y1, style, [&](int x, int y) { ega.set_pixel(x, y, colour); });
}

}  // namespace console
