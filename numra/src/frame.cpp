#include "frame.h"

#include "console/keys.h"

namespace numra {

void hide_bubble(numra_state& s) {
  s.bubble_shape = 0;
  for (int row : {obj_bubble_link, obj_bubble, obj_bubble_digit1, obj_bubble_digit2})
    set_object_shape(s.driver_memory, row, 0);
}

void move_card(memory_block& m, int x, int y) {
  move_object(m, obj_card, x, y);
  move_object(m, obj_card_digit1, x + 4, y + 4);
  move_object(m, obj_card_digit2, x + 13, y + 4);
  move_object(m, obj_card_digit3, x + 22, y + 4);
}

void frame_step(numra_state& s) {
  auto& m = s.driver_memory;
  set_object_shape(m, obj_body, s.body_shape);
  const int bx = object_x(m, obj_body);
  const int by = object_y(m, obj_body);
  put_object(m, obj_head, bx + 4, by - 5, s.head_shape);

  // One key per frame: Esc ends the scene before anything more is drawn,
  // any other key is used up here and has no effect. The screen is not shown
  // here: sight lines drawn for this frame stand over the last frame's, and
  // only the frame the driver is about to draw holds them alone.
  if (s.con.poll_key_mid_picture() == console::keys::esc) throw scene_abandoned();

  const offset a1 = s.arm_offset.at(static_cast<std::size_t>(s.arm1_shape));
  const int arm1_x = bx + a1.x, arm1_y = by + a1.y;
  put_object(m, obj_arm1, arm1_x, arm1_y, s.arm1_shape);
  const offset h1 = s.hand_offset.at(static_cast<std::size_t>(s.arm1_shape));
  put_object(m, obj_hand1, arm1_x + h1.x, arm1_y + h1.y, s.hand1_shape);

  const offset a2 = s.arm_offset.at(static_cast<std::size_t>(s.arm2_shape));
  const int arm2_x = bx + a2.x - 15, arm2_y = by + a2.y - 10;
  put_object(m, obj_arm2, arm2_x, arm2_y, s.arm2_shape);
  const offset h2 = s.hand_offset.at(static_cast<std::size_t>(s.arm2_shape));
  const offset hs = s.hand_shape_offset.at(static_cast<std::size_t>(s.hand2_shape));
  const int hand2_x = arm2_x + h2.x + hs.x, hand2_y = arm2_y + h2.y + hs.y;
  put_object(m, obj_hand2, hand2_x, hand2_y, s.hand2_shape);

  if (s.bubble_shape > 0) {
    put_object(m, obj_bubble_link, bx + 22, by - 32, 1);
    const int bubble_x = bx + 12, bubble_y = by - 58;
    put_object(m, obj_bubble, bubble_x, bubble_y, s.bubble_shape);
    if (s.bubble_shape == 21) {
      move_object(m, obj_bubble_digit1, bubble_x + 50, bubble_y + 2);
      move_object(m, obj_bubble_digit2, bubble_x + 60, bubble_y + 2);
    }
  }

  if (s.carrying != 0) {
    const offset h = s.hold_offset.at(static_cast<std::size_t>(s.hand2_shape));
    const int card_x = hand2_x + h.x, card_y = hand2_y + h.y;
    move_card(m, card_x, card_y);
    set_object_shape(m, obj_card, 1);
  }

  draw_and_pace(s);
}

void draw_and_pace(numra_state& s) {
  call_driver(s.con, s.driver_memory, s.screen_buffer, driver::entry::draw_frame);
  ++s.frames_drawn;
  if (s.frame_observer) s.frame_observer(s);
  pace_frame(s);
}

void pace_frame(numra_state& s) {
  // A frame that asks for no delay (a sweep's step) stands for one tick of
  // the console, so that the lesson is as long on every display.
  if (s.frame_delay == 0) {
    s.con.wait_frame_tick();
    s.last_frame_time = s.con.clock_seconds();
    return;
  }
  // The time of day says how long the frame has stood; the wait itself runs
  // on the monotonic clock, so that no wait is spun and midnight cannot
  // stretch it. A reading below last_frame_time means the clock wrapped at
  // midnight: the frame has stood long enough.
  const float target = s.last_frame_time + static_cast<float>(s.frame_delay) / 20.0f;
  for (;;) {
    const float now = s.con.clock_seconds();
    if (now < s.last_frame_time || now >= target) break;
    s.con.wait_until(s.con.monotonic_seconds() + static_cast<double>(target - now));
  }
  s.last_frame_time = s.con.clock_seconds();
}

}  // namespace numra
