// EGA-style video memory: four bit planes of 65,536 bytes, 80 bytes a pixel
// row, bit 7 of a byte the leftmost of its eight pixels. A pixel's colour is
// the four bits it has in planes 0..3 (plane 0 the lowest). The visible
// picture is offsets 0..27,999 of each plane (640 × 350); the rest is
// off-screen memory that the animation driver uses as it likes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace console {

inline constexpr int ega_width = 640;
inline constexpr int ega_height = 350;
inline constexpr int ega_bytes_per_row = 80;
inline constexpr int ega_plane_size = 65536;
inline constexpr int ega_visible_bytes = ega_bytes_per_row * ega_height;  // 28,000

// A straight line as draw_line drew it.
struct drawn_line {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, colour = 0;
  std::uint16_t style = 0xFFFF;
};
inline constexpr std::size_t drawn_line_capacity = 64;

struct ega_memory {
  ega_memory() = default;
  // A copy is another memory: it takes an id of its own, so that a reader of
  // the one copied never takes the copy for it.
  ega_memory(const ega_memory& other) { *this = other; }
  ega_memory& operator=(const ega_memory& other);

  std::array<std::array<std::uint8_t, ega_plane_size>, 4> planes{};
  // The lines drawn since the animation driver last drew a frame (the first
  // drawn_line_capacity of them): pixels alone cannot tell a line drawn
  // again from one left over, and the driver shows each line in one frame.
  std::array<drawn_line, drawn_line_capacity> lines_drawn{};
  std::size_t lines_drawn_count = 0;

  // Which rows of the visible picture changed, for whoever draws pictures of
  // it: a change stamps its rows with the count of changes so far, so that
  // each reader, however many there are, finds the rows changed since it
  // last looked without comparing the memory. Whatever writes the memory
  // other than through the functions here marks what it wrote, off-screen
  // bytes too: those are only counted, so that what keeps something made
  // from them (the animation driver its frames) knows when to read them again.
  std::array<std::uint64_t, ega_height> row_changed{};
  std::uint64_t changes = 0;
  std::uint64_t offscreen_changes = 0;
  // Another for every memory made, so that a reader tells a new one (the
  // same object made again) from the one it read.
  std::uint64_t id = next_id();

  // Rows top..bottom-1 (clipped to the visible picture) changed.
  void mark_rows(int top, int bottom);
  // Offsets first..last-1 of the planes changed: the visible ones mark their
  // rows, any beyond them count in offscreen_changes.
  void mark_offsets(unsigned first, unsigned last);

  // Pixels outside 640 × 350 are ignored (set) or read as 0 (get).
  void set_pixel(int x, int y, int colour);
  int get_pixel(int x, int y) const;
  // Fills the whole visible picture with one colour.
  void clear_visible(int colour);

 private:
  static std::uint64_t next_id();
};

// Straight line from (x0, y0) to (x1, y1) with a 16-bit line style: bit 15
// decides the first pixel, and the mask turns one bit with each pixel, so
// 0x5555 draws every other pixel beginning with the second. Returns the mask
// as turned, so that a caller can go on with the next line.
std::uint16_t draw_line(ega_memory& ega, int x0, int y0, int x1, int y1, int colour,
                        std::uint16_t style = 0xFFFF);

// The pixels of that line, as draw_line sets them: plot(x, y) for each pixel
// the style lights, one a step along the longer axis (Bresenham). Returns the
// style as turned. A caller that draws a line again (clipped) walks it here,
// so that it lights exactly the pixels draw_line did.
template <class Plot>
std::uint16_t walk_line(int x0, int y0, int x1, int y1, std::uint16_t style, Plot plot) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (style & 0x8000) plot(x0, y0);
    style = static_cast<std::uint16_t>((style << 1) | (style >> 15));
    if (x0 == x1 && y0 == y1) return style;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// One 8 × 14 character cell of the 25 × 80 grid (row, column from 1) drawn in
// `colour` on black, from the built-in VGA font.
void draw_glyph(ega_memory& ega, int row, int column, std::uint8_t cp437, int colour);

}  // namespace console
