// The frame composer: every change of the animation window is one frame_step.
//
// Callers set the scene variables of numra_state (which picture each part of
// the figure shows, whether the bubble and the card are there, how long the
// frame is to stay) and the body's position, then call frame_step. It derives
// every dependent part from the body through the offset tables, takes one
// waiting key (Esc abandons the scene), has the driver draw the frame and
// paces it.
#pragma once

#include <array>
#include <stdexcept>

#include "state.h"

namespace numra {

// Thrown by frame_step when it takes Esc: the scene in progress is left at
// once, from whatever depth, and main goes on with the end prompt.
struct scene_abandoned : std::runtime_error {
  scene_abandoned() : std::runtime_error("scene abandoned with Esc") {}
};

void frame_step(numra_state& s);

// The bubble gone: its link, the bubble and the try count's two digits.
void hide_bubble(numra_state& s);

// The card and its three digits, the rows that travel together.
inline constexpr std::array<int, 4> card_rows = {obj_card, obj_card_digit1, obj_card_digit2,
                                                 obj_card_digit3};
// The card at (x, y) with its digits in their places on it.
void move_card(memory_block& m, int x, int y);

// Draws the scene objects as they stand (no composition) and waits until
// frame_delay twentieths of a second have passed since the previous frame;
// a frame_delay of 0 stands for one frame tick of the console.
void draw_and_pace(numra_state& s);

// The pacing half of draw_and_pace alone.
void pace_frame(numra_state& s);

}  // namespace numra
