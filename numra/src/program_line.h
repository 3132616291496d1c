// Reading a line of the listing: the pointer moves to the line and two dotted
// sight lines sweep from the figure's head along its text.
//
// Program lines 1..16 are the listing's lines; 17 and 18 stand for two later
// parts of line 16. The sight lines are drawn straight onto the visible
// screen; the background_request before the next frame hands them to the
// driver's window handling.
#pragma once

#include "state.h"

namespace numra {

void read_program_line(numra_state& s);

// The two dotted bright-white sight lines from the head's screen point H:
// H + from1 to p and H + from2 to p + (dx, 0); then background_request.
void draw_sight_lines(numra_state& s, int from1_x, int from1_y, int from2_x, int from2_y, int px,
                      int py, int second_dx);

// The window columns one sweep of program_line visits with the current
// bubble_shape: first, step 6, last (none when first > last).
struct sweep_range {
  int first = 0;
  int last = 0;
  int line = 0;  // the listing line looked at
};
sweep_range sweep_for(const numra_state& s);

}  // namespace numra
