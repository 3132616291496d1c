// The screen as a picture: the one 640 × 350 image that the window, the web
// page, the screenshots and the recordings all show.
//
// Data flows in two steps. The screen model (text mode: page 0 drawn with the
// built-in 8 × 14 font and the blinking underline cursor; graphics mode: the
// visible EGA memory) becomes 640 × 350 colour indices 0..15, one byte a pixel,
// row by row. Those indices become pixels of whatever format a presenter or a
// file wants through a table of the 16 colours. `picture` keeps the indices
// from one frame to the next and says which area a new frame changed, so that
// a presenter converts and sends only that; it draws again only the rows the
// screen (text mode) or the EGA memory (graphics mode) marked as changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "console/ega_memory.h"
#include "console/text_screen.h"

namespace console {

inline constexpr std::size_t picture_pixels = static_cast<std::size_t>(ega_width) * ega_height;

// The text cursor blinks as on the EGA: 16 frames lit, 16 dark at 60 Hz.
inline constexpr double cursor_blink_half_s = 16.0 / 60.0;
// Whether the cursor is lit at `seconds` on the blinking clock, and when that next changes.
bool cursor_lit_at(double seconds);
double next_blink_change(double seconds);

// Draws the whole screen into `pixels` (picture_pixels values; nothing is
// drawn into a smaller span): the cursor shows as scan lines 11 and 12 of its
// cell when `cursor_lit` and shown, in text mode in the cell's foreground, in
// graphics mode over the picture in the current foreground.
void render_screen(const screen_model& screen, bool cursor_lit, std::span<std::uint8_t> pixels);
// Only one text cell of that picture (row, column from 1).
void render_cell(const screen_model& screen, int row, int column, bool cursor_lit,
                 std::span<std::uint8_t> pixels);

// A rectangle of the picture: columns left..right-1, rows top..bottom-1.
struct picture_area {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left >= right || top >= bottom; }
  static constexpr picture_area whole() { return {0, 0, ega_width, ega_height}; }
  friend bool operator==(const picture_area&, const picture_area&) = default;
};

// The columns left..right-1 of two rows of pixels narrowed to where they
// differ: the first and one past the last that differ, equal when none does.
std::pair<int, int> changed_columns(const std::uint8_t* a, const std::uint8_t* b, int left,
                                    int right);

// The smallest area holding both.
picture_area joined(const picture_area& a, const picture_area& b);

// The smallest area outside which `a` and `b` (both picture_pixels) agree.
picture_area changed_area(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

class picture {
 public:
  picture();

  // Brings the picture up to the screen as it stands, the cursor lit or not,
  // and returns the area that differs from the frame before (empty when the
  // frame is the same). The first frame is the whole picture. A frame whose
  // only change is the cursor's blink redraws one cell.
  picture_area draw(const screen_model& screen, bool cursor_lit);

  std::span<const std::uint8_t> indices() const { return pixels_; }
  std::uint8_t at(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * ega_width + static_cast<std::size_t>(x)];
  }

 private:
  picture_area draw_changed_rows(const ega_memory& ega);
  picture_area draw_changed_text(const screen_model& screen, bool cursor_lit);
  picture_area redraw_graphics_cursor(const screen_model& screen, bool cursor_lit);
  void note_memory(const screen_model& screen);
  std::array<std::uint8_t*, 4> planes_seen();

  std::vector<std::uint8_t> pixels_, next_;
  // The visible planes as the pixels were last drawn from them (graphics
  // mode), so that a changed row is turned into pixels only where its bytes
  // changed.
  std::vector<std::uint8_t> planes_seen_;
  // The EGA memory drawn (graphics mode only) and how many changes of it the
  // picture holds (ega_memory::row_changed).
  std::uint64_t ega_id_ = 0, changes_seen_ = 0;
  // The same for text mode: the screen drawn and how many of its text
  // changes the picture holds (screen_model::row_changed).
  const screen_model* text_screen_ = nullptr;
  std::uint64_t text_seen_ = 0;
  bool drawn_ = false;
  std::uint64_t generation_ = 0;
  screen_mode mode_ = screen_mode::text;
  cursor_state cursor_{};
  bool lit_ = false;
};

// The 16 colours as a pixel format wants them, by colour index.
using colour_table = std::array<std::uint32_t, 16>;
// 0xAARRGGBB, opaque.
colour_table argb_colours();

// Rows top..bottom-1 of the indices as 32-bit pixels: row y goes to
// out + y * pitch (pitch in pixels), columns left..right-1 only.
void convert_area(std::span<const std::uint8_t> indices, const picture_area& area,
                  const colour_table& colours, std::uint32_t* out, std::size_t pitch);
// The whole picture as 0xRRGGBB pixels, row by row.
std::vector<std::uint32_t> rgb_pixels(std::span<const std::uint8_t> indices);

}  // namespace console
