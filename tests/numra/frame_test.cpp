// The frame composer: where every part of the figure goes, Esc, one key per
// frame, and the pacing on a virtual clock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "numra_run.h"

using namespace numra;
using numra_test::numra_run;

namespace {

// What a frame left in an object's row.
struct placed {
  const char* name;
  // Shape comes before x and y here, while put_object takes x, y and then the shape. An object
  // with shape 0 still has its x and y compared.
  int row, shape, x, y;
};

// EXPECT rather than ASSERT, so one misplaced part does not hide the others; each failure names
// the object and the value that differs.
void expect_placed(const numra_run& r, const std::vector<placed>& objects) {
  for (const placed& o : objects) {
    EXPECT_EQ(r.shape(o.row), o.shape) << o.name << ": shape";
    EXPECT_EQ(r.x(o.row), o.x) << o.name << ": x";
    EXPECT_EQ(r.y(o.row), o.y) << o.name << ": y";
  }
}

// The places (5, 6) and (7, 8) are far from where a bubble at (236, 72) puts its digits, so digits
// that moved and digits left alone cannot be confused. Shapes 3 and 4 differ so that a swap shows
// too.
void bubble_digits_at_5_6_and_7_8(numra_state& s) {
  put_object(s.driver_memory, obj_bubble_digit1, 5, 6, 3);
  put_object(s.driver_memory, obj_bubble_digit2, 7, 8, 4);
}

// A bubble shown, then hidden only through bubble_shape, and the body moved.
void bubble_5_then(numra_state& s, int bubble) {
  s.bubble_shape = 5;
  frame_step(s);
  s.bubble_shape = static_cast<std::int16_t>(bubble);
  // The bubble sits 12 right of the body and 58 above it: (236, 72) for a body at (224, 130). With
  // the body at (300, 100) a bubble that still followed would land at (312, 42), so finding it at
  // (236, 72) shows its row was left alone.
  move_object(s.driver_memory, obj_body, 300, 100);
}

}  // namespace

// One frame_step after each set-up (which may draw frames of its own): where
// the composer put every part, and what it left alone.
TEST(frame, composes_every_part_from_the_body_and_the_tables) {
  const struct {
    const char* what;
    std::function<void(numra_state&)> set_up;
    // A case lists just the rows it is about; the others go unchecked.
    std::vector<placed> expected;
  } cases[] = {
      {"the figure at home, and the fixed objects as the start-up left them",
       [](numra_state&) {},
       {
           {"body", obj_body, 1, 224, 130},
           {"head", obj_head, 3, 228, 125},
           {"arm 1", obj_arm1, 1, 242, 148},
           {"hand 1", obj_hand1, 4, 241, 164},
           // Shape 0 hides arm 2 and hand 2; their places still come from entry 0.
           {"arm 2", obj_arm2, 0, 224 - 15, 130 - 10},
           {"hand 2", obj_hand2, 0, 209, 120},
           {"line pointer", obj_line_pointer, 1, 260, 3},
           {"input tray", obj_input_tray, 1, 165, 96},
           {"cell 3", obj_cell3, 0, 451, 196},
           {"bubble", obj_bubble, 0, 0, 0},
           {"card", obj_card, 0, 0, 0},
       }},
      {"the card taken from the tray is held next to it",
       [](numra_state& s) {
         // Offsets add up along the arm: arm 2 at body + (-7, 2) = (213, 120), hand 2 at arm +
         // (-16, -3) = (197, 117), the card at hand + (-28, -2) = (169, 115), and its digits at
         // card + (4, 4), (13, 4) and (22, 4).
         move_object(s.driver_memory, obj_body, 220, 118);
         s.arm2_shape = 10;
         s.hand2_shape = 10;
         s.carrying = -1;
       },
       {
           {"arm 2", obj_arm2, 10, 213, 120},
           {"hand 2", obj_hand2, 10, 197, 117},
           {"card", obj_card, 1, 169, 115},
           {"card digit 1", obj_card_digit1, 0, 173, 119},
           {"card digit 2", obj_card_digit2, 0, 182, 119},
           {"card digit 3", obj_card_digit3, 0, 191, 119},
       }},
      // Hand 2 shape 6 has no extra offset; the card sits at hold_offset(6) = (30, -2).
      {"the card follows hand 2 in the frame its shape changes",
       [](numra_state& s) {
         s.carrying = -1;
         s.arm2_shape = 4;
         s.hand2_shape = 7;
         // This frame places the card for shape 7. The next one must take hand and card from shape
         // 6 together, hand (245, 153) and card (275, 151), or the card would trail its hand by a
         // frame.
         frame_step(s);
         s.hand2_shape = 6;
       },
       {
           {"hand 2", obj_hand2, 6, 224 + 23 - 15 + 13, 130 + 18 - 10 + 15},
           {"card", obj_card, 1, 245 + 30, 153 - 2},
           {"card digit 1", obj_card_digit1, 0, 245 + 34, 153 + 2},
       }},
      {"a bubble other than 21 leaves the bubble's digits where they were",
       [](numra_state& s) {
         bubble_digits_at_5_6_and_7_8(s);
         s.bubble_shape = 20;
       },
       {
           {"bubble", obj_bubble, 20, 236, 72},
           {"bubble link", obj_bubble_link, 1, 246, 98},
           {"bubble digit 1", obj_bubble_digit1, 3, 5, 6},
           {"bubble digit 2", obj_bubble_digit2, 4, 7, 8},
       }},
      {"bubble 21 takes its digits along, their shapes as they were",
       [](numra_state& s) {
         bubble_digits_at_5_6_and_7_8(s);
         s.bubble_shape = 21;
       },
       {
           {"bubble", obj_bubble, 21, 236, 72},
           {"bubble digit 1", obj_bubble_digit1, 3, 236 + 50, 72 + 2},
           {"bubble digit 2", obj_bubble_digit2, 4, 236 + 60, 72 + 2},
       }},
      {"bubble shape 0 leaves the old bubble where it was",
       [](numra_state& s) { bubble_5_then(s, 0); },
       {
           {"bubble", obj_bubble, 5, 236, 72},
           {"bubble link", obj_bubble_link, 1, 246, 98},
           {"head", obj_head, 3, 304, 95},
       }},
      {"a negative bubble shape leaves the old bubble where it was",
       [](numra_state& s) { bubble_5_then(s, -1); },
       {
           {"bubble", obj_bubble, 5, 236, 72},
           {"bubble link", obj_bubble_link, 1, 246, 98},
           {"head", obj_head, 3, 304, 95},
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh run for each case, since objects keep their rows from frame to frame and would leak
    // into the next case.
    numra_run r;
    r.started();
    c.set_up(r.s);
    frame_step(r.s);
    expect_placed(r, c.expected);
  }
}

TEST(frame, draw_and_pace_keeps_a_moved_hand) {
  numra_run r;
  r.started();
  frame_step(r.s);
  set_object_y(r.s.driver_memory, obj_hand1, 170);
  // Draws from the rows as they stand, without composing, so the 170 survives; the frame_step
  // below recomputes the hand from the body and puts it back at 164.
  draw_and_pace(r.s);
  EXPECT_EQ(r.y(obj_hand1), 170);
  frame_step(r.s);
  EXPECT_EQ(r.y(obj_hand1), 164);
}

TEST(frame, esc_ends_the_scene_before_anything_more_is_drawn) {
  numra_run r("Enter at 1 Esc");
  r.started();
  frame_step(r.s);
  // Goes past second 1, when Esc is due, so that the next frame finds it waiting.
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
  // Sets the time the next frame's wait is measured from, so t0 below is taken right at its start
  // and 20 twentieths show as one full second.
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
  // 86399.9 + 0.2 passes the day's 86400 seconds. The time since the last frame then comes out
  // near -86399.8, and waiting for that to reach one second would take almost a day.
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
    // The wait runs as if the previous frame had been at midnight: from 0.2 it lasts until the
    // clock reads 1.0, which is 0.8 s. host.now() counts from the start of the run, not from
    // midnight.
    EXPECT_NEAR(r.host.now(), 0.8, 1e-2);
  }
  {
    // Five seconds after midnight the one-second delay is already over, so no time passes at all.
    numra_run r("Enter", 5.0);
    r.started();
    r.s.frame_delay = 20;
    frame_step(r.s);
    EXPECT_EQ(r.host.now(), 0.0);
  }
}
