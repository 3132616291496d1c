#include "frame.h"

#include "console/keys.h"

namespace numra {

namespace {

int add(int a, int b) {
  return static_cast<std::int16_t>(a + b);
}

}  // namespace

void frame_step(numra_state& s) {
  auto& m = s.driver_memory;
  set_object_shape(m, obj_body, s.body_shape);
  const int bx = object_x(m, obj_body);
  const int by = object_y(m, obj_body);
  put_object(m, obj_head, add(bx, 4), add(by, -5), s.head_shape);

  // One key per frame: Esc ends the scene before anything more is drawn,
  // any other key is used up here and has no effect.
  if (s.con.poll_key() == console::keys::esc) throw scene_abandoned();

  const offset a1 = s.arm_offset.at(static_cast<std::size_t>(s.arm1_shape));
  const int arm1_x = add(bx, a1.x), arm1_y = add(by, a1.y);
  put_object(m, obj_arm1, arm1_x, arm1_y, s.arm1_shape);
  const offset h1 = s.hand_offset.at(static_cast<std::size_t>(s.arm1_shape));
  put_object(m, obj_hand1, add(arm1_x, h1.x), add(arm1_y, h1.y), s.hand1_shape);

  const offset a2 = s.arm_offset.at(static_cast<std::size_t>(s.arm2_shape));
  const int arm2_x = add(add(bx, a2.x), -15), arm2_y = add(add(by, a2.y), -10);
  put_object(m, obj_arm2, arm2_x, arm2_y, s.arm2_shape);
  const offset h2 = s.hand_offset.at(static_cast<std::size_t>(s.arm2_shape));
  const offset hs = s.hand_shape_offset.at(static_cast<std::size_t>(s.hand2_shape));
  const int hand2_x = add(add(arm2_x, h2.x), hs.x), hand2_y = add(add(arm2_y, h2.y), hs.y);
  put_object(m, obj_hand2, hand2_x, hand2_y, s.hand2_shape);

  if (s.bubble_shape > 0) {
    put_object(m, obj_bubble_link, add(bx, 22), add(by, -32), 1);
    const int bubble_x = add(bx, 12), bubble_y = add(by, -58);
    put_object(m, obj_bubble, bubble_x, bubble_y, s.bubble_shape);
    if (s.bubble_shape == 21) {
      move_object(m, obj_bubble_digit1, add(bubble_x, 50), add(bubble_y, 2));
      move_object(m, obj_bubble_digit2, add(bubble_x, 60), add(bubble_y, 2));
    }
  }

  if (s.carrying != 0) {
    const offset h = s.hold_offset.at(static_cast<std::size_t>(s.hand2_shape));
    const int card_x = add(hand2_x, h.x), card_y = add(hand2_y, h.y);
    put_object(m, obj_card, card_x, card_y, 1);
    move_object(m, obj_card_digit1, add(card_x, 4), add(card_y, 4));
    move_object(m, obj_card_digit2, add(card_x, 13), add(card_y, 4));
    move_object(m, obj_card_digit3, add(card_x, 22), add(card_y, 4));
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
