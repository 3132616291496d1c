// Memory access: walking, searching, storing, counting and comparing.
#include "memory_access.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "numra_run.h"

using namespace numra;
using numra_test::numra_run;

TEST(walk_to, takes_the_most_steps_of_at_least_4_pixels_and_ends_on_the_target) {
  struct walk {
    int fx, fy, tx, ty, steps;
  };
  // The cases fit a distance of |dx| + |dy| and a step count that starts at 32 and is halved until
  // a step covers 4 pixels. To cell 1 it is 20 + 44 = 64 pixels, so 16 steps of exactly 4, though
  // neither direction alone moves that far. Below 8 pixels one step is left.
  const walk cases[] = {
      {224, 118, 380, 162, 32},                            // 4.875 + 1.375 a step
      {380, 162, 360, 118, 16},                            // to cell 1
      {380, 162, 382, 140, 4},                             // to cell 2
      {380, 162, 404, 162, 4},                             // to cell 3
      {404, 162, 224, 118, 32},                            // home
      {224, 118, 227, 118, 1},                             // 3 pixels: one step
      {224, 118, 232, 118, 2},  {224, 118, 224, 118, 1},   // no distance: one frame
      {100, 100, 164, 100, 16}, {100, 100, 227, 100, 16},  // 127/32 = 3.97: half as many steps
  };
  for (const auto& c : cases) {
    EXPECT_EQ(walk_steps(c.fx, c.fy, c.tx, c.ty), c.steps)
        << c.fx << "," << c.fy << " to " << c.tx << "," << c.ty;
    numra_run r;
    r.started();
    move_object(r.s.driver_memory, obj_body, c.fx, c.fy);
    // Start-up may have drawn frames already, so the walk's frames are counted as a difference.
    const auto before = r.s.frames_drawn;
    walk_to(r.s, c.tx, c.ty);
    EXPECT_EQ(r.s.frames_drawn - before, c.steps);
    EXPECT_EQ(r.x(obj_body), c.tx);
    EXPECT_EQ(r.y(obj_body), c.ty);
    EXPECT_EQ(r.s.frame_delay, 1);
  }
}

// Each position is worked out from the exact fraction and then rounded. Adding a rounded step of 2
// would reach only 64 after 32 steps instead of 80. Halves go to the even number: 2.5 becomes 2
// and 12.5 becomes 12, but 7.5 becomes 8.
TEST(walk_to, rounds_the_steps_halves_to_even) {
  numra_run r;
  r.started();
  move_object(r.s.driver_memory, obj_body, 0, 0);
  std::vector<int> xs;
  r.s.frame_observer = [&](const numra_state& st) {
    xs.push_back(object_x(st.driver_memory, obj_body));
  };
  walk_to(r.s, 80, 48);  // 2.5 and 1.5 a step: 32 steps
  ASSERT_EQ(xs.size(), 32u);
  EXPECT_EQ(xs[0], 2);  // 2.5
  EXPECT_EQ(xs[1], 5);
  EXPECT_EQ(xs[2], 8);   // 7.5
  EXPECT_EQ(xs[4], 12);  // 12.5
  EXPECT_EQ(xs[31], 80);
}

namespace {

// Frames with the search's look delay during one access.
int looks_of(numra_run& r, int cell_row, int access_count, int bubble) {
  // The state is set up by hand, so one access can be run without playing the game up to it. A
  // look is recognised only by its frame delay of 8.
  r.s.access_count = static_cast<std::int16_t>(access_count);
  r.s.cell_row = static_cast<std::int16_t>(cell_row);
  r.s.bubble_shape = static_cast<std::int16_t>(bubble);
  std::vector<numra_test::frame_record> frames;
  numra_test::record_frames(r.s, frames);
  access_memory_cell(r.s);
  // The observer holds a reference to the local `frames`, so it must be removed before this
  // function returns; a later frame would otherwise write to a dead vector.
  r.s.frame_observer = nullptr;
  return static_cast<int>(
      std::count_if(frames.begin(), frames.end(), [](const auto& f) { return f.delay == 8; }));
}

}  // namespace

TEST(access_memory_cell, first_accesses_look_six_times_later_ones_by_the_cell) {
  struct looks {
    int cell_row, access_count, bubble, looks;
  };
  // With access counts 0 and 2 there are six looks whatever the cell. From 3 on the cell decides:
  // row 24 takes one look, row 25 two and row 26 three.
  for (const looks l : {looks{24, 0, 1, 6}, looks{26, 2, 7, 6}, looks{24, 3, 1, 1},
                        looks{25, 3, 6, 2}, looks{26, 3, 7, 3}, looks{25, 9, 6, 2}}) {
    numra_run r;
    r.started();
    // A value other than 0 is put in so that the check below proves the access clears it.
    r.s.carrying = -1;
    EXPECT_EQ(looks_of(r, l.cell_row, l.access_count, l.bubble), l.looks)
        << l.cell_row << " " << l.access_count;
    EXPECT_EQ(r.s.access_count, l.access_count + 1);
    EXPECT_EQ(r.s.carrying, 0);
    EXPECT_EQ(r.x(obj_body), 224);
    EXPECT_EQ(r.y(obj_body), 118);
    EXPECT_EQ(r.s.head_shape, 3);
  }
}

TEST(access_memory_cell, a_comparison_visits_both_cells_and_leaves_its_outcome) {
  struct comparison {
    int bubble, guess, secret, outcome;
  };
  // Bubble 8 asks whether the guess is smaller than the secret and answers yes with 10; bubble 9
  // asks whether it is larger and answers yes with 11. A no is 12 for both, so equal numbers give
  // 12 twice.
  for (const comparison c :
       {comparison{8, 100, 500, 10}, comparison{8, 500, 500, 12}, comparison{8, 700, 500, 12},
        comparison{9, 700, 500, 11}, comparison{9, 100, 500, 12}, comparison{9, 500, 500, 12}}) {
    numra_run r;
    r.started();
    r.s.guess = static_cast<std::int16_t>(c.guess);
    r.s.secret_number = static_cast<std::int16_t>(c.secret);
    // Cell 1 takes one look, cell 2 two: a comparison visits both.
    EXPECT_EQ(looks_of(r, 24, 3, c.bubble), 3);
    EXPECT_EQ(r.s.bubble_shape, c.outcome == 12 ? 12 : 0) << "10 and 11 go on the walk home";
    EXPECT_EQ(r.s.cell_row, 25);
    // Both cells are visited, yet the comparison counts as a single access.
    EXPECT_EQ(r.s.access_count, 4);
  }
}

// A yes is gone from the bubble once the access has returned, so it can only be seen in the frames
// recorded on the way. Both cases are chosen to answer yes: 1 is below 500 and 900 above it.
TEST(access_memory_cell, the_outcome_is_in_the_bubble_before_the_walk_home) {
  for (const int bubble : {8, 9}) {
    numra_run r;
    r.started();
    r.s.guess = bubble == 8 ? 1 : 900;
    r.s.secret_number = 500;
    std::vector<numra_test::frame_record> frames;
    numra_test::record_frames(r.s, frames);
    r.s.bubble_shape = static_cast<std::int16_t>(bubble);
    r.s.cell_row = 24;
    r.s.access_count = 3;
    access_memory_cell(r.s);
    const int outcome = bubble == 8 ? 10 : 11;
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                            [&](const auto& f) { return f.bubble == outcome; }));
  }
}

TEST(access_memory_cell, counting_adds_one_try_with_the_pen) {
  numra_run r;
  r.started();
  r.s.tries = 4;
  int pen_frames = 0;
  r.s.frame_observer = [&](const numra_state& st) {
    // The comparison adds 1 for each frame in which the pen is shown, four in all; afterwards both
    // the pen and the card must be gone.
    pen_frames += object_shape(st.driver_memory, obj_pen) == 1;
  };
  r.s.bubble_shape = 7;
  r.s.cell_row = 26;
  r.s.access_count = 5;
  access_memory_cell(r.s);
  EXPECT_EQ(r.s.tries, 5);
  EXPECT_EQ(r.s.card_value, 5);
  EXPECT_EQ(pen_frames, 4);
  EXPECT_EQ(r.shape(obj_pen), 0);
  EXPECT_EQ(r.shape(obj_card), 0);
  EXPECT_EQ(r.s.bubble_shape, 0);
}

TEST(access_memory_cell, the_try_count_goes_into_bubble_21) {
  struct count {
    int tries, tens, units;
  };
  // The tens are blank below 10, so 7 gives 0 and 7, and a zero unit is shape 10, so 10 gives 1
  // and 10. Two digits are all there is room for: 123 is shown as 99 while the count itself stays
  // 123.
  for (const count c :
       {count{7, 0, 7}, count{10, 1, 10}, count{1, 0, 1}, count{99, 9, 9}, count{123, 9, 9}}) {
    numra_run r;
    r.started();
    r.s.tries = static_cast<std::int16_t>(c.tries);
    r.s.bubble_shape = 20;
    r.s.cell_row = 26;
    r.s.access_count = 5;
    access_memory_cell(r.s);
    EXPECT_EQ(r.s.tries, c.tries) << "showing does not count";
    EXPECT_EQ(r.s.bubble_shape, 21);
    EXPECT_EQ(r.shape(obj_bubble_digit1), c.tens) << c.tries;
    EXPECT_EQ(r.shape(obj_bubble_digit2), c.units) << c.tries;
    EXPECT_EQ(r.shape(obj_bubble), 21);
    EXPECT_EQ(r.x(obj_bubble_digit1), r.x(obj_bubble) + 50);
  }
}

TEST(access_memory_cell, a_first_access_writes_the_label_block) {
  numra_run r;
  r.started();
  // The label block of cell 2 comes from the second picture; before the
  // access the visible screen holds the first picture's block there.
  const auto& ega = r.con.ega();
  // `ega` is a reference, so each call reads the memory as it is at that moment and the same
  // lambda serves before and after the access.
  auto block = [&](int base) { return numra_test::label_block(ega, base); };
  const int destination = 21974 + 1762;
  // The second picture's copy lies 464 lines of 80 bytes, or 37120 bytes, further on. It is read
  // before the access, so the comparison is with the block as it was then.
  const auto source = block(destination + 464 * 80);
  r.s.carrying = -1;
  r.s.bubble_shape = 6;
  r.s.cell_row = 25;
  access_memory_cell(r.s);
  EXPECT_EQ(block(destination), source);
  EXPECT_EQ(r.shape(obj_cell2), 0);
}
