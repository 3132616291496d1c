// The frame composer: where every part of the figure goes, Esc, one key per
// frame, and the pacing on a virtual clock.
#include <gtest/gtest.h>

#include "numra_run.h"

using namespace numra;
using numra_test::numra_run;

TEST(frame, initial_scene_places_the_figure_at_home) {
  numra_run r;
  r.started();
  frame_step(r.s);
  EXPECT_EQ(r.shape(obj_body), 1);
  EXPECT_EQ(r.x(obj_body), 224);
  EXPECT_EQ(r.y(obj_body), 130);
  EXPECT_EQ(r.shape(obj_head), 3);
  EXPECT_EQ(r.x(obj_head), 228);
  EXPECT_EQ(r.y(obj_head), 125);
  EXPECT_EQ(r.shape(obj_arm1), 1);
  EXPECT_EQ(r.x(obj_arm1), 242);
  EXPECT_EQ(r.y(obj_arm1), 148);
  EXPECT_EQ(r.shape(obj_hand1), 4);
  EXPECT_EQ(r.x(obj_hand1), 241);
  EXPECT_EQ(r.y(obj_hand1), 164);
  // Shape 0 hides arm 2 and hand 2; their places still come from entry 0.
  EXPECT_EQ(r.shape(obj_arm2), 0);
  EXPECT_EQ(r.x(obj_arm2), 224 - 15);
  EXPECT_EQ(r.y(obj_arm2), 130 - 10);
  EXPECT_EQ(r.shape(obj_hand2), 0);
  EXPECT_EQ(r.x(obj_hand2), 209);
  EXPECT_EQ(r.y(obj_hand2), 120);
  // The fixed objects as the start-up left them.
  EXPECT_EQ(r.shape(obj_line_pointer), 1);
  EXPECT_EQ(r.x(obj_line_pointer), 260);
  EXPECT_EQ(r.y(obj_line_pointer), 3);
  EXPECT_EQ(r.shape(obj_input_tray), 1);
  EXPECT_EQ(r.x(obj_cell3), 451);
  EXPECT_EQ(r.y(obj_cell3), 196);
  EXPECT_EQ(r.shape(obj_bubble), 0);
  EXPECT_EQ(r.shape(obj_card), 0);
}

TEST(frame, taking_the_card_from_the_tray_holds_it_next_to_the_tray) {
  numra_run r;
  r.started();
  move_object(r.s.driver_memory, obj_body, 220, 118);
  r.s.arm2_shape = 10;
  r.s.hand2_shape = 10;
  r.s.carrying = -1;
  frame_step(r.s);
  EXPECT_EQ(r.x(obj_arm2), 213);
  EXPECT_EQ(r.y(obj_arm2), 120);
  EXPECT_EQ(r.x(obj_hand2), 197);
  EXPECT_EQ(r.y(obj_hand2), 117);
  EXPECT_EQ(r.x(obj_card), 169);
  EXPECT_EQ(r.y(obj_card), 115);
  EXPECT_EQ(r.shape(obj_card), 1);
  EXPECT_EQ(r.x(obj_card_digit1), 173);
  EXPECT_EQ(r.x(obj_card_digit2), 182);
  EXPECT_EQ(r.x(obj_card_digit3), 191);
  EXPECT_EQ(r.y(obj_card_digit3), 119);
}

TEST(frame, the_card_follows_hand2_in_the_frame_its_shape_changes) {
  numra_run r;
  r.started();
  r.s.carrying = -1;
  r.s.arm2_shape = 4;
  r.s.hand2_shape = 7;
  frame_step(r.s);
  r.s.hand2_shape = 6;
  frame_step(r.s);
  // hand 2 shape 6: no extra hand offset; the card at hold_offset(6) = (30, -2).
  const int hand_x = 224 + 23 - 15 + 13, hand_y = 130 + 18 - 10 + 15;
  EXPECT_EQ(r.x(obj_hand2), hand_x);
  EXPECT_EQ(r.y(obj_hand2), hand_y);
  EXPECT_EQ(r.x(obj_card), hand_x + 30);
  EXPECT_EQ(r.y(obj_card), hand_y - 2);
  EXPECT_EQ(r.x(obj_card_digit1), hand_x + 34);
}

TEST(frame, bubble_digits_move_only_with_bubble_21) {
  numra_run r;
  r.started();
  auto& m = r.s.driver_memory;
  put_object(m, obj_bubble_digit1, 5, 6, 3);
  put_object(m, obj_bubble_digit2, 7, 8, 4);
  r.s.bubble_shape = 20;
  frame_step(r.s);
  EXPECT_EQ(r.x(obj_bubble), 236);
  EXPECT_EQ(r.y(obj_bubble), 72);
  EXPECT_EQ(r.shape(obj_bubble), 20);
  EXPECT_EQ(r.x(obj_bubble_link), 246);
  EXPECT_EQ(r.y(obj_bubble_link), 98);
  EXPECT_EQ(r.x(obj_bubble_digit1), 5);
  EXPECT_EQ(r.y(obj_bubble_digit2), 8);
  r.s.bubble_shape = 21;
  frame_step(r.s);
  EXPECT_EQ(r.x(obj_bubble_digit1), 236 + 50);
  EXPECT_EQ(r.y(obj_bubble_digit1), 72 + 2);
  EXPECT_EQ(r.x(obj_bubble_digit2), 236 + 60);
  EXPECT_EQ(r.y(obj_bubble_digit2), 72 + 2);
  EXPECT_EQ(r.shape(obj_bubble_digit1), 3);
  EXPECT_EQ(r.shape(obj_bubble_digit2), 4);
}

TEST(frame, bubble_shape_0_or_below_leaves_the_old_bubble_where_it_was) {
  for (int off : {0, -1}) {
    numra_run r;
    r.started();
    r.s.bubble_shape = 5;
    frame_step(r.s);
    r.s.bubble_shape = static_cast<std::int16_t>(off);
    move_object(r.s.driver_memory, obj_body, 300, 100);
    frame_step(r.s);
    EXPECT_EQ(r.shape(obj_bubble), 5) << off;
    EXPECT_EQ(r.x(obj_bubble), 236) << off;
    EXPECT_EQ(r.shape(obj_bubble_link), 1) << off;
    EXPECT_EQ(r.x(obj_bubble_link), 246) << off;
    EXPECT_EQ(r.x(obj_head), 304) << off;
  }
}

TEST(frame, draw_and_pace_keeps_a_moved_hand) {
  numra_run r;
  r.started();
  frame_step(r.s);
  set_object_y(r.s.driver_memory, obj_hand1, 170);
  draw_and_pace(r.s);
  EXPECT_EQ(r.y(obj_hand1), 170);
  frame_step(r.s);
  EXPECT_EQ(r.y(obj_hand1), 164);
}

TEST(frame, esc_ends_the_scene_before_anything_more_is_drawn) {
  numra_run r("Enter at 1 Esc");
  r.started();
  frame_step(r.s);
  r.pass(2);
  r.s.arm1_shape = 3;
  r.s.head_shape = 7;
  const auto picture = r.con.ega().planes;
  const auto frames = r.s.frames_drawn;
  EXPECT_THROW(frame_step(r.s), scene_abandoned);
  EXPECT_EQ(r.s.frames_drawn, frames);
  EXPECT_TRUE(picture == r.con.ega().planes);
  EXPECT_EQ(r.shape(obj_head), 7);  // head and body come before the key check
  EXPECT_EQ(r.shape(obj_arm1), 1);  // arms after it: not recomputed
}

TEST(frame, one_key_is_used_up_per_frame) {
  numra_run r("Enter at 1 \"ab\"");
  r.started();
  r.pass(2);
  frame_step(r.s);
  frame_step(r.s);
  EXPECT_EQ(r.con.poll_key(), "");
}

TEST(frame, pacing_holds_a_picture_for_frame_delay_twentieths) {
  numra_run r;
  r.started();
  frame_step(r.s);
  const double t0 = r.host.now();
  r.s.frame_delay = 20;
  frame_step(r.s);
  EXPECT_GE(r.host.now() - t0, 1.0 - 1e-3);
  EXPECT_LT(r.host.now() - t0, 1.0 + 1e-2);
  r.s.frame_delay = 1;
  const double t1 = r.host.now();
  frame_step(r.s);
  EXPECT_NEAR(r.host.now() - t1, 0.05, 1e-2);
  // No delay: one tick of the console each, on the clock and not the display.
  r.s.frame_delay = 0;
  const double t2 = r.host.now();
  for (int i = 0; i < 10; ++i) frame_step(r.s);
  EXPECT_NEAR(r.host.now() - t2, 10 * console::frame_tick_s, 1e-9);
}

TEST(frame, a_frame_after_midnight_ends_its_wait_at_once) {
  numra_run r("Enter", 86399.9);
  r.started();
  frame_step(r.s);  // last_frame_time just before midnight
  r.pass(0.2);      // the clock wraps to 0.1
  r.s.frame_delay = 20;
  const double t0 = r.host.now();
  frame_step(r.s);
  EXPECT_EQ(r.host.now(), t0);
}

TEST(frame, the_first_frame_waits_only_just_after_midnight) {
  {
    numra_run r("Enter", 0.2);
    r.started();
    r.s.frame_delay = 20;
    frame_step(r.s);
    EXPECT_NEAR(r.host.now(), 0.8, 1e-2);
  }
  {
    numra_run r("Enter", 5.0);
    r.started();
    r.s.frame_delay = 20;
    frame_step(r.s);
    EXPECT_EQ(r.host.now(), 0.0);
  }
}
