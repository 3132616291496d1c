#include "console/picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "console/font.h"

namespace console {
namespace {

// The underline cursor of the 14-line text mode: scan lines 11 and 12.
constexpr int cursor_top_line = 11;
constexpr int cursor_bottom_line = 12;

void render_text(const screen_model& screen, bool cursor_lit, std::span<std::uint8_t> pixels) {
  for (int row = 1; row <= screen_rows; ++row)
    for (int column = 1; column <= screen_columns; ++column)
      render_cell(screen, row, column, cursor_lit, pixels);
}

// Each byte of a plane as its eight pixels' bits, one a byte, the leftmost
// pixel first in memory: four of them shifted into place give eight colour
// indices at once.
constexpr std::array<std::uint64_t, 256> spread_bits() {
  std::array<std::uint64_t, 256> t{};
  for (std::size_t b = 0; b < 256; ++b)
    for (int bit = 0; bit < 8; ++bit)
      if (b & (0x80u >> bit)) t[b] |= std::uint64_t{1} << (8 * bit);
  return t;
}
constexpr std::array<std::uint64_t, 256> spread_byte = spread_bits();

// The eight pixels of byte `offset` of the planes.
std::uint64_t eight_pixels(const ega_memory& ega, std::size_t offset) {
  return spread_byte[ega.planes[0][offset]] | spread_byte[ega.planes[1][offset]] << 1 |
         spread_byte[ega.planes[2][offset]] << 2 | spread_byte[ega.planes[3][offset]] << 3;
}

// Pixel row y of the EGA memory into `out` (640 values).
void render_graphics_row(const ega_memory& ega, int y, std::uint8_t* out) {
  static_assert(std::endian::native == std::endian::little, "pixels are spread little-endian");
  const auto first = static_cast<std::size_t>(y) * ega_bytes_per_row;
  for (std::size_t offset = first; offset < first + ega_bytes_per_row; ++offset, out += 8) {
    const std::uint64_t eight = eight_pixels(ega, offset);
    std::memcpy(out, &eight, sizeof eight);
  }
}

// The same row over `shown`, only where the planes differ from `seen` (the
// planes as `shown` was last drawn from them, brought up to them here): the
// columns changed (left == right when none did). Eight bytes of each plane are
// compared at once, and only a byte that changed is turned into pixels.
std::pair<int, int> update_graphics_row(const ega_memory& ega, int y, std::uint8_t* shown,
                                        std::array<std::uint8_t*, 4> seen) {
  const auto first = static_cast<std::size_t>(y) * ega_bytes_per_row;
  constexpr std::size_t word = sizeof(std::uint64_t);
  int left = ega_width, right = 0;
  for (std::size_t group = 0; group < ega_bytes_per_row; group += word) {
    const std::size_t at = first + group;
    std::uint64_t differ = 0;
    std::array<std::uint64_t, 4> now{};
    for (std::size_t p = 0; p < 4; ++p) {
      std::uint64_t was = 0;
      std::memcpy(&now[p], &ega.planes[p][at], word);
      std::memcpy(&was, seen[p] + at, word);
      differ |= now[p] ^ was;
    }
    if (differ == 0) continue;
    for (std::size_t p = 0; p < 4; ++p) std::memcpy(seen[p] + at, &now[p], word);
    // Byte i of the group is byte i of the word.
    while (differ != 0) {
      const auto i = static_cast<std::size_t>(std::countr_zero(differ) / 8);
      differ &= ~(std::uint64_t{0xFF} << (8 * i));
      const std::size_t b = group + i;
      const std::uint64_t eight = eight_pixels(ega, first + b);
      std::uint8_t* out = shown + 8 * b;
      std::uint64_t was = 0;
      std::memcpy(&was, out, sizeof was);
      if (eight == was) continue;
      std::memcpy(out, &eight, sizeof eight);
      // The leftmost pixel is the lowest byte.
      const std::uint64_t changed = eight ^ was;
      const int x = static_cast<int>(8 * b);
      left = std::min(left, x + std::countr_zero(changed) / 8);
      right = std::max(right, x + 8 - std::countl_zero(changed) / 8);
    }
  }
  return {std::min(left, right), right};
}

void render_graphics(const ega_memory& ega, std::span<std::uint8_t> pixels) {
  for (int y = 0; y < ega_height; ++y)
    render_graphics_row(ega, y, &pixels[static_cast<std::size_t>(y) * ega_width]);
}

const std::uint8_t* row_of(std::span<const std::uint8_t> pixels, int y) {
  return pixels.data() + static_cast<std::size_t>(y) * ega_width;
}

}  // namespace

std::pair<int, int> changed_columns(const std::uint8_t* a, const std::uint8_t* b, int left,
                                    int right) {
  // Most rows asked of are as they were: the library's compare tells them at
  // its full width. Those that differ go eight pixels at a time from each
  // end while they agree, then one by one.
  if (right > left && std::memcmp(a + left, b + left, static_cast<std::size_t>(right - left)) == 0)
    return {right, right};
  constexpr int word = sizeof(std::uint64_t);
  const auto same_word = [&](int x) {
    std::uint64_t wa = 0, wb = 0;
    std::memcpy(&wa, a + x, word);
    std::memcpy(&wb, b + x, word);
    return wa == wb;
  };
  while (right - left >= word && same_word(left)) left += word;
  while (left < right && a[left] == b[left]) ++left;
  while (right - left >= word && same_word(right - word)) right -= word;
  while (right > left && a[right - 1] == b[right - 1]) --right;
  return {left, right};
}

bool cursor_lit_at(double seconds) {
  return (static_cast<long long>(std::floor(seconds / cursor_blink_half_s)) & 1) == 0;
}

double next_blink_change(double seconds) {
  return (std::floor(seconds / cursor_blink_half_s) + 1) * cursor_blink_half_s;
}

void render_cell(const screen_model& screen, int row, int column, bool cursor_lit,
                 std::span<std::uint8_t> pixels) {
  if (row < 1 || row > screen_rows || column < 1 || column > screen_columns) return;
  if (pixels.size() < picture_pixels) return;
  const cell& c = screen.at(0, row, column);
  const glyph_bitmap& g = glyph_of(c.ch);
  const bool cursor_here = cursor_lit && screen.cursor.shown && screen.cursor.row == row &&
                           screen.cursor.column == column;
  for (int r = 0; r < glyph_height; ++r) {
    std::uint8_t bits = g[static_cast<std::size_t>(r)];
    if (cursor_here && r >= cursor_top_line && r <= cursor_bottom_line) bits = 0xFF;
    auto* out = &pixels[static_cast<std::size_t>(((row - 1) * glyph_height + r) * ega_width +
                                                 (column - 1) * glyph_width)];
    for (int x = 0; x < glyph_width; ++x) out[x] = (bits & (0x80 >> x)) ? (c.fg & 15) : (c.bg & 7);
  }
}

void render_screen(const screen_model& screen, bool cursor_lit, std::span<std::uint8_t> pixels) {
  if (pixels.size() < picture_pixels) return;
  if (screen.mode == screen_mode::graphics && screen.ega) {
    render_graphics(*screen.ega, pixels);
    // In graphics mode the cursor is no part of the EGA memory: it is drawn
    // over the picture, in the colour the next character would be written in.
    const cursor_state& c = screen.cursor;
    if (cursor_lit && c.shown && c.row >= 1 && c.row <= screen_rows && c.column >= 1 &&
        c.column <= screen_columns)
      for (int r = cursor_top_line; r <= cursor_bottom_line; ++r)
        std::fill_n(&pixels[static_cast<std::size_t>(((c.row - 1) * glyph_height + r) * ega_width +
                                                     (c.column - 1) * glyph_width)],
                    glyph_width, static_cast<std::uint8_t>(screen.fg & 15));
  } else render_text(screen, cursor_lit, pixels);
}

picture_area changed_area(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() < picture_pixels || b.size() < picture_pixels) return picture_area::whole();
  picture_area area;
  for (int y = 0; y < ega_height; ++y) {
    const std::uint8_t* ra = row_of(a, y);
    const std::uint8_t* rb = row_of(b, y);
    if (std::memcmp(ra, rb, ega_width) == 0) continue;
    const auto [left, right] = changed_columns(ra, rb, 0, ega_width);
    area = joined(area, {left, y, right, y + 1});
  }
  return area;
}

picture::picture()
    : pixels_(picture_pixels, 0),
      next_(picture_pixels, 0),
      planes_seen_(4 * static_cast<std::size_t>(ega_visible_bytes), 0) {}

std::array<std::uint8_t*, 4> picture::planes_seen() {
  std::array<std::uint8_t*, 4> seen{};
  for (std::size_t p = 0; p < 4; ++p) seen[p] = &planes_seen_[p * ega_visible_bytes];
  return seen;
}

// An animation changes a few rows of the EGA memory a frame, and the memory
// says which: only those rows are turned into pixels again.
picture_area picture::draw_changed_rows(const ega_memory& ega) {
  picture_area area;
  for (int y = 0; y < ega_height; ++y) {
    if (ega.row_changed[static_cast<std::size_t>(y)] <= changes_seen_) continue;
    const auto [left, right] = update_graphics_row(
        ega, y, &pixels_[static_cast<std::size_t>(y) * ega_width], planes_seen());
    if (left < right) area = joined(area, {left, y, right, y + 1});
  }
  changes_seen_ = ega.changes;
  return area;
}

picture_area joined(const picture_area& a, const picture_area& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

namespace {

// The cursor's scan lines in its cell, or an empty area where none is drawn.
picture_area cursor_lines(const cursor_state& c, bool lit) {
  if (!lit || !c.shown || c.row < 1 || c.row > screen_rows || c.column < 1 ||
      c.column > screen_columns)
    return {};
  const int left = (c.column - 1) * glyph_width, top = (c.row - 1) * glyph_height;
  return {left, top + cursor_top_line, left + glyph_width, top + cursor_bottom_line + 1};
}

}  // namespace

// The cursor stands over the EGA memory, not in it: the rows it covered come
// back from the memory, and it is drawn again where it stands now.
picture_area picture::redraw_graphics_cursor(const screen_model& screen, bool cursor_lit) {
  const picture_area before = cursor_lines(cursor_, lit_);
  for (int y = before.top; y < before.bottom; ++y)
    render_graphics_row(*screen.ega, y, &pixels_[static_cast<std::size_t>(y) * ega_width]);
  const picture_area now = cursor_lines(screen.cursor, cursor_lit);
  for (int y = now.top; y < now.bottom; ++y)
    std::fill_n(&pixels_[static_cast<std::size_t>(y) * ega_width + now.left], glyph_width,
                static_cast<std::uint8_t>(screen.fg & 15));
  return joined(before, now);
}

// Text mode: only the rows the screen marked as changed, and the cursor's
// cell where it was and where it is now.
picture_area picture::draw_changed_text(const screen_model& screen, bool cursor_lit) {
  picture_area area;
  for (int row = 1; row <= screen_rows; ++row) {
    if (screen.row_changed[static_cast<std::size_t>(row - 1)] <= text_seen_) continue;
    for (int column = 1; column <= screen_columns; ++column)
      render_cell(screen, row, column, cursor_lit, next_);
    for (int y = (row - 1) * glyph_height; y < row * glyph_height; ++y) {
      const auto at = static_cast<std::size_t>(y) * ega_width;
      const auto [left, right] = changed_columns(&pixels_[at], &next_[at], 0, ega_width);
      if (left >= right) continue;
      std::memcpy(&pixels_[at + static_cast<std::size_t>(left)],
                  &next_[at + static_cast<std::size_t>(left)],
                  static_cast<std::size_t>(right - left));
      area = joined(area, {left, y, right, y + 1});
    }
  }
  if (screen.cursor != cursor_ || cursor_lit != lit_)
    for (const cursor_state& c : {cursor_, screen.cursor}) {
      if (!c.shown) continue;
      render_cell(screen, c.row, c.column, cursor_lit, pixels_);
      const int left = (c.column - 1) * glyph_width, top = (c.row - 1) * glyph_height;
      area = joined(area, {left, top, left + glyph_width, top + glyph_height});
    }
  text_seen_ = screen.text_changes;
  return area;
}

void picture::note_memory(const screen_model& screen) {
  text_screen_ = &screen;
  text_seen_ = screen.text_changes;
  const bool graphics = screen.mode == screen_mode::graphics && screen.ega;
  ega_id_ = graphics ? screen.ega->id : 0;
  changes_seen_ = graphics ? screen.ega->changes : 0;
  if (graphics)
    for (std::size_t p = 0; p < 4; ++p)
      std::copy_n(screen.ega->planes[p].begin(), ega_visible_bytes, planes_seen()[p]);
}

picture_area picture::draw(const screen_model& screen, bool cursor_lit) {
  const bool same_screen = drawn_ && screen.generation == generation_ && screen.mode == mode_ &&
                           screen.cursor == cursor_;
  if (same_screen && cursor_lit == lit_) return {};
  picture_area area;
  if (same_screen && screen.mode == screen_mode::text) {
    // Only the blink: the cursor's cell alone.
    if (screen.cursor.shown) {
      render_cell(screen, screen.cursor.row, screen.cursor.column, cursor_lit, pixels_);
      const int left = (screen.cursor.column - 1) * glyph_width;
      const int top = (screen.cursor.row - 1) * glyph_height;
      area = {left, top, left + glyph_width, top + glyph_height};
    }
  } else if (drawn_ && mode_ == screen_mode::text && screen.mode == screen_mode::text &&
             &screen == text_screen_ && screen.text_changes >= text_seen_) {
    area = draw_changed_text(screen, cursor_lit);
  } else if (drawn_ && mode_ == screen_mode::graphics && screen.mode == screen_mode::graphics &&
             screen.ega && screen.ega->id == ega_id_) {
    // Rows from the planes alone, then the cursor (numra's guess) over them:
    // a blink redraws two lines of one cell, not the whole picture.
    area = draw_changed_rows(*screen.ega);
    area = joined(area, redraw_graphics_cursor(screen, cursor_lit));
  } else {
    render_screen(screen, cursor_lit, next_);
    area = drawn_ ? changed_area(pixels_, next_) : picture_area::whole();
    pixels_.swap(next_);
    note_memory(screen);
  }
  drawn_ = true;
  generation_ = screen.generation;
  mode_ = screen.mode;
  cursor_ = screen.cursor;
  lit_ = cursor_lit;
  return area;
}

colour_table argb_colours() {
  colour_table t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = 0xFF000000u | palette_rgb[i];
  return t;
}

void convert_area(std::span<const std::uint8_t> indices, const picture_area& area,
                  const colour_table& colours, std::uint32_t* out, std::size_t pitch) {
  if (indices.size() < picture_pixels) return;
  const int left = std::max(area.left, 0), right = std::min(area.right, ega_width);
  const int top = std::max(area.top, 0), bottom = std::min(area.bottom, ega_height);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* in = row_of(indices, y);
    std::uint32_t* o = out + static_cast<std::size_t>(y) * pitch;
    for (int x = left; x < right; ++x) o[x] = colours[in[x] & 15];
  }
}

std::vector<std::uint32_t> rgb_pixels(std::span<const std::uint8_t> indices) {
  std::vector<std::uint32_t> rgb(picture_pixels, 0);
  colour_table t{};
  std::copy(palette_rgb.begin(), palette_rgb.end(), t.begin());
  convert_area(indices, picture_area::whole(), t, rgb.data(), ega_width);
  return rgb;
}

}  // namespace console
