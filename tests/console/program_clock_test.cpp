// The program's clock against the real one, as a table of transitions on a
// virtual clock: each row is a moment of real time, what happens then, and
// what the clock must say afterwards.
#include "console/program_clock.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "console/host.h"

namespace {

enum class act { none, pause, resume, toggle };

struct row {
  double real_s;
  act what;
  double program_s;  // program_at(real_s) after the act
  bool paused;
  double real_for_one_more_s;  // real_when(program_s + 1, real_s)
};

const char* name(act a) {
  switch (a) {
    case act::pause: return "pause";
    case act::resume: return "resume";
    case act::toggle: return "toggle";
    case act::none: break;
  }
  return "look";
}

TEST(program_clock, follows_real_time_and_stands_still_while_paused) {
  constexpr double inf = console::no_deadline;
  const row rows[] = {
      {100.0, act::none, 100.0, false, 101.0},    // starts at real time
      {102.5, act::none, 102.5, false, 103.5},    // runs with it
      {103.0, act::pause, 103.0, true, inf},      // paused: no deadline comes
      {110.0, act::none, 103.0, true, inf},       // stands still
      {110.0, act::pause, 103.0, true, inf},      // a second pause changes nothing
      {111.0, act::resume, 103.0, false, 112.0},  // goes on from where it stood
      {111.5, act::resume, 103.5, false, 112.5},  // a second resume changes nothing
      {112.0, act::toggle, 104.0, true, inf},    {120.0, act::toggle, 104.0, false, 121.0},
      {130.0, act::none, 114.0, false, 131.0},
  };
  console::program_clock clock(100.0);
  for (const row& r : rows) {
    switch (r.what) {
      case act::pause: clock.pause(r.real_s); break;
      case act::resume: clock.resume(r.real_s); break;
      case act::toggle: clock.toggle_pause(r.real_s); break;
      case act::none: break;
    }
    SCOPED_TRACE(testing::Message() << name(r.what) << " at real " << r.real_s);
    EXPECT_DOUBLE_EQ(r.program_s, clock.program_at(r.real_s));
    EXPECT_EQ(r.paused, clock.paused());
    EXPECT_DOUBLE_EQ(r.real_for_one_more_s, clock.real_when(r.program_s + 1, r.real_s));
    EXPECT_DOUBLE_EQ(r.real_s - r.program_s, clock.lag_at(r.real_s));
  }
}

TEST(program_clock, a_moment_already_passed_is_now_and_no_deadline_never_comes) {
  console::program_clock clock(10.0);
  EXPECT_DOUBLE_EQ(15.0, clock.real_when(12.0, 15.0));
  EXPECT_EQ(console::no_deadline, clock.real_when(console::no_deadline, 15.0));
}

struct speed_row {
  double real_s;
  int speed_step;              // -1 slower, +1 faster, 0 none, at real_s
  double speed_after;          // the speed from then on
  double program_s;            // the program's clock at real_s
  double real_for_one_more_s;  // when the program's clock reaches program_s + 1
};

TEST(program_clock, keeps_the_program_time_continuous_through_every_change_of_speed) {
  const speed_row rows[] = {
      {100, 0, 1, 100, 101},      // starts where the real clock is
      {110, +1, 2, 110, 110.5},   // 2x: a program second is half a real one
      {112, +1, 4, 114, 112.25},  // 4x
      {113, +1, 4, 118, 113.25},  // the fastest stays
      {115, -1, 2, 126, 115.5},  {116, -1, 1, 128, 117},
      {117, -1, 0.5, 129, 119},                              // a program second is two real ones
      {121, -1, 0.25, 131, 125}, {125, -1, 0.25, 132, 129},  // the slowest stays
  };
  console::program_clock clock(100);
  for (const speed_row& r : rows) {
    if (r.speed_step != 0) clock.step_speed(r.speed_step, r.real_s);
    SCOPED_TRACE(testing::Message() << "step " << r.speed_step << " at real " << r.real_s);
    EXPECT_DOUBLE_EQ(r.speed_after, clock.speed());
    EXPECT_DOUBLE_EQ(r.program_s, clock.program_at(r.real_s));
    EXPECT_DOUBLE_EQ(r.real_for_one_more_s, clock.real_when(r.program_s + 1, r.real_s));
  }
}

// A wait on a clock that moves only when the wait blocks (a virtual one, or
// a real one read twice in the same microsecond) ends only if the moment it
// is given really is the deadline's: at every speed, from anchors and
// deadlines that do not divide evenly, the program's clock is there.
TEST(program_clock, the_real_moment_of_a_deadline_has_the_program_clock_at_it) {
  for (const double speed : console::program_speeds) {
    console::program_clock clock(1000);
    double real = 1000.0116500000599;
    clock.set_speed(speed, real);
    int short_of_it = 0;
    for (int k = 1; k < 20000; ++k) {
      const double deadline = clock.program_at(real) + 0.0123 * (k % 7 + 1) / 3.0;
      const double when = clock.real_when(deadline, real);
      if (clock.program_at(when) < deadline) ++short_of_it;
      real = when;
    }
    EXPECT_EQ(0, short_of_it) << "at " << speed;
  }
}

TEST(program_clock, a_pause_at_a_speed_goes_on_at_that_speed_and_only_five_speeds_are_taken) {
  console::program_clock clock(0);
  clock.set_speed(2, 0);
  clock.pause(1);   // program 2
  clock.resume(5);  // still 2
  EXPECT_DOUBLE_EQ(4, clock.program_at(6));
  for (double bad : {0.0, -1.0, 3.0, 8.0, 0.3})
    EXPECT_THROW(clock.set_speed(bad, 6), std::invalid_argument) << bad;
  EXPECT_DOUBLE_EQ(2, clock.speed());
}

enum class step_act { look, pause, step, picture, key_wait, toggle, key };

struct step_row {
  double real_s;
  step_act what;
  double program_s;  // program_at(real_s) after the act
  bool paused;
  bool stepping;
  bool takes_keys;
};

TEST(program_clock, a_step_runs_from_a_pause_until_the_next_picture_or_wait_for_a_key) {
  using a = step_act;
  const step_row rows[] = {
      {10, a::picture, 10, false, false, true},  // running: a picture ends nothing
      {11, a::key_wait, 11, false, false, true},
      {11, a::key, 11, false, false, true},   // running, every key is the program's
      {11, a::step, 11, false, false, true},  // a step only comes from a pause
      {12, a::pause, 12, true, false, false},
      {20, a::picture, 12, true, false, false},  // pictures while paused end nothing
      {20, a::step, 12, false, true, true},      // the program runs ...
      {20.5, a::look, 12.5, false, true, true},
      {20.5, a::step, 12.5, false, true, true},  // a second step while one runs: nothing
      {21, a::picture, 13, true, false, false},  // ... until its next picture
      {30, a::look, 13, true, false, false},     // and stands still again
      {30, a::step, 13, false, true, true},
      {30.25, a::key_wait, 13.25, true, false, false},  // or until it waits for a key
      {40, a::step, 13.25, false, true, true},
      {40, a::key, 13.25, false, true, false},  // one key a step, the one it lets through
      {40.5, a::picture, 13.75, true, false, false},
      {41, a::step, 13.75, false, true, true},     // the next step takes a key again
      {41, a::toggle, 13.75, true, false, false},  // Pause during a step: paused, no step
      {42, a::step, 13.75, false, true, true},
      {43, a::toggle, 14.75, true, false, false},  // toggling from a step pauses (it runs)
      {44, a::toggle, 14.75, false, false, true},
      {45, a::picture, 15.75, false, false, true},  // resumed: runs on past pictures
  };
  console::program_clock clock(10);
  for (const step_row& r : rows) {
    switch (r.what) {
      case a::pause: clock.pause(r.real_s); break;
      case a::step: clock.step(r.real_s); break;
      case a::picture: clock.picture_shown(r.real_s); break;
      case a::key_wait: clock.key_wait_begins(r.real_s); break;
      case a::toggle: clock.toggle_pause(r.real_s); break;
      case a::key: clock.key_taken(); break;
      case a::look: break;
    }
    static const char* const names[] = {"look",     "pause",  "step", "picture",
                                        "key wait", "toggle", "key"};
    SCOPED_TRACE(testing::Message() << names[static_cast<int>(r.what)] << " at real " << r.real_s);
    EXPECT_DOUBLE_EQ(r.program_s, clock.program_at(r.real_s));
    EXPECT_EQ(r.paused, clock.paused());
    EXPECT_EQ(r.stepping, clock.stepping());
    EXPECT_EQ(r.takes_keys, clock.takes_keys());
  }
}

}  // namespace
