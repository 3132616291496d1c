/*
 * Shows the figure reading one listing line: a frame with the head raised, the words, the
 * pointer's move, then a sweep of sight lines with one frame for each position. bubble_shape
 * decides how long the sweep is and how long the frames around it last, so it must be set first.
 * The sight lines also serve the visits to memory.
 */
#include "program_line.h"

#include "console/colour.h"
#include "console/ega_memory.h"
#include "frame.h"
#include "narration.h"

namespace numra {

namespace {

constexpr int sight_colour = console::colour_number(console::colour::white);
constexpr std::uint16_t sight_style = 0x5555;
constexpr int sweep_start = 194;
constexpr int short_sweep_end = 240;

// These bubbles shorten both the sweep and the delay around it; 17 shortens only the sweep.
bool quick_bubble(int b) { return b == 12 || b == 15 || b == 16; }

int line_row(int line) { return 9 * line + 122; }

}  // namespace

void draw_sight_lines(numra_state& s, int from1_x, int from1_y, int from2_x, int from2_y, int px,
                      int py, int second_dx) {
  const auto& m = s.driver_memory;
  const int hx = object_x(m, obj_head);
  // Object rows count from the window's top, while the lines are drawn in screen rows.
  const int hy = object_y(m, obj_head) + window_top;
  auto& ega = s.con.ega();
  console::draw_line(ega, hx + from1_x, hy + from1_y, px, py, sight_colour, sight_style);
  console::draw_line(ega, hx + from2_x, hy + from2_y, px + second_dx, py, sight_colour,
                     sight_style);
  s.con.touch();
  set_background_request(s.driver_memory);
}

sweep_range sweep_for(const numra_state& s) {
  sweep_range r;
  r.line = s.program_line;
  r.first = sweep_start;
  r.last = s.line_end_x.at(static_cast<std::size_t>(s.program_line));
  const int b = s.bubble_shape;
  if (quick_bubble(b) || b == 17) r.last = short_sweep_end;
  if (s.program_line == 17) {
    r.first = 370;
    r.line = 16;
  } else if (s.program_line == 18) {
    r.first = 380;
    r.line = 16;
  }
  return r;
}

void read_program_line(numra_state& s) {
  const int around_delay = quick_bubble(s.bubble_shape) ? 1 : 10;
  s.head_shape = 3;
  s.frame_delay = static_cast<std::int16_t>(around_delay);
  frame_step(s);
  // Said as the pointer moves to the line, with the picture that shows it.
  s.con.narrate(line_narration(s));
  if (s.program_line < 10) s.head_shape = 5;
  if (s.program_line > 14) s.head_shape = 3;
  const int p = s.program_line < 16 ? s.program_line : 16;
  set_object_y(s.driver_memory, obj_line_pointer, 9 * p + 114 - window_top);
  const sweep_range r = sweep_for(s);
  s.frame_delay = 0;
  for (int x = r.first; x <= r.last; x += 6) {
    draw_sight_lines(s, 28, 0, 36, 2, x + window_left, line_row(r.line), 10);
    frame_step(s);
  }
  s.head_shape = 3;
  s.frame_delay = static_cast<std::int16_t>(around_delay);
  frame_step(s);
}

}  // namespace numra
