// Reading a program line: the sweep's steps, the pointer and the head.
#include "program_line.h"

#include <gtest/gtest.h>

#include "numra_run.h"
#include "start_up.h"

using namespace numra;
using numra_test::numra_run;

TEST(read_program_line, sweeps_take_their_number_of_steps) {
  struct sweep {
    int line, bubble, steps, pointer_y, around_delay, sweep_head;
  };
  const sweep cases[] = {
      {1, 0, 21, 3, 10, 5},    {16, 0, 30, 138, 10, 3}, {17, 0, 2, 138, 10, 3},
      {18, 0, 12, 138, 10, 3}, {5, 16, 8, 39, 1, 5},    {14, 17, 8, 120, 10, 3},
      {12, 12, 8, 102, 1, 3},  {10, 0, 43, 84, 10, 3},  {11, 15, 8, 93, 1, 3},
      {11, 0, 6, 93, 10, 3},   {17, 12, 0, 138, 1, 3},
  };
  for (const auto& c : cases) {
    numra_run r;
    r.started();
    r.s.program_line = static_cast<std::int16_t>(c.line);
    r.s.bubble_shape = static_cast<std::int16_t>(c.bubble);
    std::vector<numra_test::frame_record> frames;
    numra_test::record_frames(r.s, frames);
    read_program_line(r.s);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.steps + 2)) << "line " << c.line;
    EXPECT_EQ(frames.front().delay, c.around_delay) << c.line;
    EXPECT_EQ(frames.back().delay, c.around_delay) << c.line;
    if (c.steps > 0) {
      EXPECT_EQ(frames[1].delay, 0) << c.line;
      EXPECT_EQ(frames[1].head, c.sweep_head) << c.line;
    }
    EXPECT_EQ(r.y(obj_line_pointer), c.pointer_y) << c.line;
    EXPECT_EQ(r.s.program_line, c.line);
    EXPECT_EQ(r.s.head_shape, 3);
  }
}

TEST(read_program_line, a_sweep_takes_one_tick_a_step) {
  // Line 1: the frame before, 21 steps, the frame after. From the first
  // step's drawing to the frame after's, the 21 steps have stood a tick each.
  numra_run r;
  r.started();
  r.s.program_line = 1;
  std::vector<double> drawn_at;
  r.s.frame_observer = [&](const numra_state&) { drawn_at.push_back(r.host.now()); };
  read_program_line(r.s);
  ASSERT_EQ(drawn_at.size(), 23u);
  EXPECT_NEAR(drawn_at[22] - drawn_at[1], 21 * console::frame_tick_s, 1e-9);
}

// A host that notes every picture it is given to show which holds sight
// lines the driver has not yet drawn into a frame: the last frame with the
// next step's lines over it, two pairs at once.
struct watching_host : console::headless::headless_host {
  using headless_host::headless_host;
  void present(const console::screen_model& screen) override {
    headless_host::present(screen);
    ++shown;
    if (screen.ega && screen.ega->lines_drawn_count > 0) ++with_undrawn_lines;
  }
  int shown = 0;
  int with_undrawn_lines = 0;
};

TEST(read_program_line, every_picture_shown_holds_one_pair_of_sight_lines) {
  watching_host host(numra_test::options("Enter", 12 * 3600.0));
  console::console con(host);
  numra_state s(con);
  start_up(s);
  s.program_line = 1;
  const int before = host.shown;
  read_program_line(s);
  EXPECT_GE(host.shown - before, 21);
  EXPECT_EQ(host.with_undrawn_lines, 0);
}

TEST(read_program_line, the_sight_lines_reach_the_end_of_the_sweep) {
  numra_run r;
  r.started();
  r.s.program_line = 1;
  // The last step's dotted lines end at the look point (394, 131) and 10
  // pixels right of it; they are on the screen when that frame is drawn.
  bool seen = false;
  r.s.frame_observer = [&](const numra_state& st) {
    if (st.frame_delay != 0) return;
    int lit = 0;
    for (int x = 388; x <= 406; ++x)
      for (int y = 131; y <= 135; ++y) lit += r.con.ega().get_pixel(x, y) == 15;
    seen = lit >= 4;
  };
  read_program_line(r.s);
  EXPECT_TRUE(seen);
}
