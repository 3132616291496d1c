// The frame composer: every change of the animation window is one frame_step.
//
// Callers set the scene variables of numra_state (which picture each part of
// the figure shows, whether the bubble and the card are there, how long the
// frame is to stay) and the body's position, then call frame_step. It derives
// every dependent part from the body through the offset tables, takes one
// waiting key (Esc abandons the scene), has the driver draw the frame and
// paces it.
#pragma once

#include <stdexcept>

#include "state.h"

namespace numra {

// Thrown by frame_step when it takes Esc: the scene in progress is left at
// once, from whatever depth, and main goes on with the end prompt.
struct scene_abandoned : std::runtime_error {
  scene_abandoned() : std::runtime_error("scene abandoned with Esc") {}
};

void frame_step(numra_state& s);

// Draws the scene objects as they stand (no composition) and waits until
// frame_delay twentieths of a second have passed since the previous frame.
void draw_and_pace(numra_state& s);

// The pacing half of draw_and_pace alone.
void pace_frame(numra_state& s);

}  // namespace numra
