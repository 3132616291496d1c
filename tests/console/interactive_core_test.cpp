// The interactive core that the window and the page drive, on a virtual
// clock with a fake host around it: which keys the program is given while it
// runs, is paused or takes a single step; a wait keeps to its deadline on the
// program's clock across a pause and a teaching control; a close and a
// hang-up come out of one wait; the wait wakes for the deadline, the
// cursor's blink or the host's own moment; the time of day from a fixed start;
// the one parser of CONSOLE_CLOCK and CONSOLE_DATE; and the one table of the
// hosts' own keys.
#include "common/interactive_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/clock_setting.h"
#include "common/host_keys.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/picture.h"
#include "teaching/teaching_host.h"

namespace {

using console::no_deadline;
using console::teaching_control;
using console::interactive::core_options;
using console::interactive::interactive_core;
using console::interactive::interactive_host;
using host_action = console::host_keys::host_action;

// A host on the core whose real time passes only in its waits, by as much as
// the wait would block, to the next thing the user does at most. What the
// user does comes at its real moment (seconds from the start), in the wait
// that reaches it.
class fake_host final : public interactive_host {
 public:
  explicit fake_host(core_options options = {}) : interactive_host(options) { start(); }

  static constexpr double start_s = 1000;
  double t = start_s;
  bool blinking = false;
  double own = no_deadline;   // the host's own next moment (real)
  std::vector<double> wakes;  // the real moment each wait for events was to end
  std::vector<std::pair<double, std::string>> states;  // show_controls, at real seconds

  void at(double seconds, std::function<void(interactive_core&)> act) {
    acts_.emplace_back(start_s + seconds, std::move(act));
    std::stable_sort(acts_.begin(), acts_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  interactive_core& the_core() { return core(); }
  double elapsed() const { return t - start_s; }

  // The layer around the host asking again and again at one moment spins too.
  void wait_until(double deadline_s) override {
    asked_at_same_moment_ = t == last_asked_at_ ? asked_at_same_moment_ + 1 : 0;
    last_asked_at_ = t;
    if (asked_at_same_moment_ > 100) throw std::logic_error("waits asked for that spin");
    interactive_host::wait_until(deadline_s);
  }
  console::civil_date today() override { return {}; }
  void beep() override {}
  void show_controls(const std::string& state) override { states.emplace_back(elapsed(), state); }

 private:
  void show(const console::screen_model&) override {}
  double real_now() const override { return t; }
  bool cursor_blinks() const override { return blinking; }
  double own_wake(double) const override { return own; }
  void wait_for_events(double until_s) override {
    wakes.push_back(until_s);
    const double next = acts_.empty() ? no_deadline : acts_.front().first;
    const double to = std::min(until_s, next);
    if (to == no_deadline) throw std::logic_error("a wait for ever, and nothing is to come");
    // A wait that wakes again and again with no time passing would spin on
    // a real clock.
    spins_ = to <= t ? spins_ + 1 : 0;
    if (spins_ > 100) throw std::logic_error("a wait that spins");
    t = std::max(t, to);
    if (own <= t) own = no_deadline;  // the host has done what it had to
    while (!acts_.empty() && acts_.front().first <= t) {
      const auto act = std::move(acts_.front().second);
      acts_.pop_front();
      act(core());
    }
  }

  std::deque<std::pair<double, std::function<void(interactive_core&)>>> acts_;
  int spins_ = 0;
  int asked_at_same_moment_ = 0;
  double last_asked_at_ = -1;
};

// --- keys ---------------------------------------------------------------

struct key_case {
  const char* name;
  std::function<void(interactive_core&)> before;  // done before the keys come
  std::vector<std::string> given;                 // what the program gets of the keys "a", "b"
};

TEST(interactive_core, keys_are_dropped_while_paused_and_a_step_lets_only_the_first_through) {
  const key_case cases[] = {
      {"running", [](interactive_core&) {}, {"a", "b"}},
      {"paused", [](interactive_core& c) { c.toggle_pause(); }, {}},
      {"stepping",
       [](interactive_core& c) {
         c.toggle_pause();
         c.act(host_action::step);
       },
       {"a"}},
      // A step asked for while running changes nothing.
      {"step while running", [](interactive_core& c) { c.act(host_action::step); }, {"a", "b"}},
  };
  for (const key_case& k : cases) {
    SCOPED_TRACE(k.name);
    fake_host host;
    interactive_core& core = host.the_core();
    k.before(core);
    core.give_key("a");
    core.give_key("b");
    if (core.paused()) core.toggle_pause();  // to read what was kept
    std::vector<std::string> given;
    for (std::string key = core.poll_key(); !key.empty(); key = core.poll_key())
      given.push_back(key);
    EXPECT_EQ(k.given, given);
  }
}

// --- the program's clock --------------------------------------------------

TEST(interactive_core, a_timed_wait_keeps_to_its_deadline_on_the_program_clock_across_a_pause) {
  fake_host host;
  interactive_core& core = host.the_core();
  host.at(2, [](interactive_core& c) { c.toggle_pause(); });
  host.at(7, [](interactive_core& c) { c.toggle_pause(); });
  const double p0 = core.program_now();
  core.wait_until(p0 + 10);
  EXPECT_DOUBLE_EQ(p0 + 10, core.program_now());
  EXPECT_DOUBLE_EQ(15, host.elapsed());  // the five paused seconds on top
}

TEST(interactive_core, a_step_runs_the_program_to_its_next_picture_or_its_next_wait_for_a_key) {
  fake_host host;
  interactive_core& core = host.the_core();
  console::screen_model screen;
  core.toggle_pause();
  host.at(3, [](interactive_core& c) { c.act(host_action::step); });
  const double p0 = core.program_now();
  core.wait_until(p0 + 0.1);  // the step lets the frame's wait end ...
  EXPECT_NEAR(3.1, host.elapsed(), 1e-9);
  EXPECT_FALSE(core.paused());
  ++screen.generation;
  core.presented(screen);  // ... and its picture ends the step
  EXPECT_TRUE(core.paused());
  core.presented(screen);  // the same picture again is no new one
  EXPECT_TRUE(core.paused());
  // A step in a wait for a key lets one key through, and the program's
  // next wait for a key pauses it again.
  host.at(5, [](interactive_core& c) { c.act(host_action::step); });
  host.at(8, [](interactive_core& c) {
    c.give_key("x");
    c.give_key("y");
  });
  EXPECT_EQ("x", core.wait_key(no_deadline));
  EXPECT_DOUBLE_EQ(8, host.elapsed());
  host.at(9, [](interactive_core& c) { c.give_key("z"); });
  host.at(10, [](interactive_core& c) { c.toggle_pause(); });
  host.at(11, [](interactive_core& c) { c.give_key("w"); });
  EXPECT_EQ("w", core.wait_key(no_deadline));
  EXPECT_DOUBLE_EQ(11, host.elapsed());
}

// --- close and hang-up ----------------------------------------------------

struct ending_case {
  const char* name;
  std::function<void(interactive_core&)> ask;
  std::function<void(interactive_core&)> wait;
  std::function<bool(interactive_core&)> ends;  // what the wait throws, checked
};

TEST(interactive_core, a_close_and_a_hang_up_come_out_of_one_wait_and_end_a_pause) {
  const auto wait_long = [](interactive_core& c) { c.wait_until(c.program_now() + 60); };
  const auto wait_key = [](interactive_core& c) { c.wait_key(no_deadline); };
  const auto closes = [](const std::function<void(interactive_core&)>& wait) {
    return [wait](interactive_core& c) {
      try {
        wait(c);
      } catch (const console::close_requested&) {
        return true;
      }
      return false;
    };
  };
  const auto hangs_up = [](const std::function<void(interactive_core&)>& wait) {
    return [wait](interactive_core& c) {
      try {
        wait(c);
      } catch (const console::terminated& e) {
        return e.signal == SIGHUP;
      }
      return false;
    };
  };
  const auto close = [](interactive_core& c) { c.request_close(); };
  const auto hang_up = [](interactive_core& c) { c.hang_up(); };
  const ending_case cases[] = {
      {"close in a timed wait", close, wait_long, closes(wait_long)},
      {"close in a wait for a key", close, wait_key, closes(wait_key)},
      {"hang-up in a timed wait", hang_up, wait_long, hangs_up(wait_long)},
      {"hang-up in a wait for a key", hang_up, wait_key, hangs_up(wait_key)},
  };
  for (const ending_case& e : cases) {
    SCOPED_TRACE(e.name);
    fake_host host;
    interactive_core& core = host.the_core();
    core.toggle_pause();  // a paused program is let go to answer
    host.at(4, e.ask);
    EXPECT_TRUE(e.ends(core));
    EXPECT_DOUBLE_EQ(4, host.elapsed());
    EXPECT_FALSE(core.paused());
    // Once: the next wait keeps to its deadline.
    const double p = core.program_now();
    core.wait_until(p + 1);
    EXPECT_DOUBLE_EQ(p + 1, core.program_now());
  }
}

// --- the wake-up ----------------------------------------------------------

struct wake_case {
  const char* name;
  bool blinking;
  double own_s;       // from now, or no_deadline
  double deadline_s;  // from now, on the program's clock
  bool paused;
  double wake_s;  // the first wait for events ends this far from now
};

TEST(interactive_core, a_wait_wakes_for_the_deadline_the_cursors_blink_or_the_hosts_own_moment) {
  const double blink = console::next_blink_change(fake_host::start_s) - fake_host::start_s;
  ASSERT_GT(blink, 0.01);
  const wake_case cases[] = {
      {"the deadline", false, no_deadline, 5, false, 5},
      {"the deadline before the blink", true, no_deadline, 0.01, false, 0.01},
      {"the blink before the deadline", true, no_deadline, 5, false, blink},
      {"the host's own moment", true, 0.005, 5, false, 0.005},
      {"paused: the blink, not the deadline", true, no_deadline, 0.001, true, blink},
      {"paused and nothing blinks: the host's moment", false, 2, 0.001, true, 2},
  };
  for (const wake_case& w : cases) {
    SCOPED_TRACE(w.name);
    fake_host host;
    interactive_core& core = host.the_core();
    host.blinking = w.blinking;
    host.own = w.own_s == no_deadline ? no_deadline : fake_host::start_s + w.own_s;
    if (w.paused) {
      core.toggle_pause();
      host.at(10, [](interactive_core& c) { c.toggle_pause(); });
    }
    core.wait_until(core.program_now() + w.deadline_s);
    ASSERT_FALSE(host.wakes.empty());
    EXPECT_NEAR(w.wake_s, host.wakes.front() - fake_host::start_s, 1e-9);
  }
}

// --- teaching controls ----------------------------------------------------

// With no layer that takes them, a control ends no wait: the program keeps
// its deadlines, and the control waits for whoever asks.
TEST(interactive_core, a_control_nobody_takes_leaves_a_timed_wait_to_its_deadline) {
  fake_host host;
  interactive_core& core = host.the_core();
  host.at(2, [](interactive_core& c) { c.act(host_action::faster); });
  const double p0 = core.program_now();
  core.wait_until(p0 + 10);
  EXPECT_DOUBLE_EQ(p0 + 10, core.program_now());
  EXPECT_DOUBLE_EQ(10, host.elapsed());
  EXPECT_EQ(teaching_control::faster, core.take_control());
  EXPECT_EQ(teaching_control::none, core.take_control());
}

struct control_case {
  host_action control;
  double real_s;  // the program's 10 s wait takes this long
  std::string state;
};

// Around the teaching layer a control is acted on as it comes (a new speed
// from the moment it is pressed), and the program's wait still ends at its
// deadline on the program's clock, not earlier.
TEST(interactive_core, a_control_in_a_timed_wait_acts_at_once_and_the_wait_keeps_its_deadline) {
  const control_case cases[] = {
      {host_action::faster, 2 + 8 / 2.0, "2\xC3\x97"},
      {host_action::slower, 2 + 8 / 0.5, "0.5\xC3\x97"},
  };
  for (const control_case& c : cases) {
    SCOPED_TRACE(c.state);
    auto inner = std::make_unique<fake_host>();
    fake_host& host = *inner;
    host.at(2, [&](interactive_core& core) { core.act(c.control); });
    console::teaching::teaching_host teaching(std::move(inner), {1, "", "probe"});
    console::console con(teaching);
    const double p0 = con.monotonic_seconds();
    con.wait_until(p0 + 10);
    EXPECT_DOUBLE_EQ(p0 + 10, con.monotonic_seconds());
    EXPECT_DOUBLE_EQ(c.real_s, host.elapsed());
    ASSERT_FALSE(host.states.empty());
    EXPECT_EQ(c.state, host.states.back().second);
    EXPECT_DOUBLE_EQ(2, host.states.back().first);  // told when pressed
  }
}

// At every speed, frames of lengths that do not divide evenly each end at
// their deadline, and no wait wakes again and again without time passing.
TEST(interactive_core, waits_inside_the_teaching_layer_end_at_every_speed) {
  for (const double speed : console::program_speeds) {
    SCOPED_TRACE(speed);
    auto inner = std::make_unique<fake_host>();
    console::teaching::teaching_host teaching(std::move(inner), {speed, "", "probe"});
    console::console con(teaching);
    for (int k = 1; k < 5000; ++k) {
      const double deadline = con.monotonic_seconds() + 0.0123 * (k % 7 + 1) / 3.0;
      ASSERT_NO_THROW(con.wait_until(deadline)) << "frame " << k;
      ASSERT_GE(con.monotonic_seconds(), deadline) << "frame " << k;
    }
  }
}

// --- the time of day --------------------------------------------------------

TEST(interactive_core,
     a_fixed_start_of_the_day_holds_until_the_first_wait_then_runs_with_the_program) {
  fake_host host({9 * 3600.0});
  interactive_core& core = host.the_core();
  host.t += 3;  // start-up takes real time, which the headless host knows nothing of
  EXPECT_DOUBLE_EQ(9 * 3600.0, core.time_of_day());
  host.at(5, [](interactive_core& c) { c.toggle_pause(); });
  host.at(8, [](interactive_core& c) { c.toggle_pause(); });
  core.wait_until(core.program_now() + 4);
  // From the first wait (at 3 s) four seconds of the program, the pause not among them.
  EXPECT_DOUBLE_EQ(9 * 3600.0 + 4, core.time_of_day());
  EXPECT_DOUBLE_EQ(10, host.elapsed());
}

// --- CONSOLE_CLOCK and CONSOLE_DATE -----------------------------------------

TEST(clock_setting, a_start_time_and_a_date_are_read_or_refused_with_their_source) {
  namespace cs = console::clock_setting;
  struct clock_case {
    const char* text;
    double seconds;  // below zero: refused
  };
  for (const clock_case c : {clock_case{"09:30:00", 34200},
                             {"23:59:59.5", 86399.5},
                             {"00:00:00", 0},
                             {"24:00:00", -1},
                             {"12:60:00", -1},
                             {"12:00:60", -1},
                             {"9:30", -1},
                             {"12:00:00x", -1},
                             {"12:00:nan", -1},
                             {"12:00:0x1p3", -1},
                             {"+9:30:00", -1},
                             {"09:30:00 ", -1},
                             {"09::30", -1},
                             {"", -1}}) {
    SCOPED_TRACE(c.text);
    if (c.seconds >= 0) {
      EXPECT_DOUBLE_EQ(c.seconds, cs::parse_clock(c.text, "CONSOLE_CLOCK"));
      continue;
    }
    try {
      cs::parse_clock(c.text, "CONSOLE_CLOCK");
      ADD_FAILURE() << "taken";
    } catch (const console::bad_setting& e) {
      EXPECT_EQ("CONSOLE_CLOCK must be HH:MM:SS, not " + std::string(c.text), e.what());
    }
  }
  struct date_case {
    const char* text;
    int year, month, day;  // year 0: refused
  };
  for (const date_case d : {date_case{"2026-01-15", 2026, 1, 15},
                            {"1999-12-31", 1999, 12, 31},
                            {"2026-13-01", 0, 0, 0},
                            {"2026-01-32", 0, 0, 0},
                            {"2026-01-15 x", 0, 0, 0},
                            {"15.01.2026", 0, 0, 0},
                            {"2026--01-15", 0, 0, 0},
                            {"2026-01-15-", 0, 0, 0}}) {
    SCOPED_TRACE(d.text);
    if (d.year == 0) {
      EXPECT_THROW(cs::parse_date(d.text, "CONSOLE_DATE"), console::bad_setting);
      continue;
    }
    const console::civil_date got = cs::parse_date(d.text, "CONSOLE_DATE");
    EXPECT_EQ(d.year, got.year);
    EXPECT_EQ(d.month, got.month);
    EXPECT_EQ(d.day, got.day);
  }
  EXPECT_DOUBLE_EQ(86399, cs::within_day(-1));
  EXPECT_DOUBLE_EQ(1, cs::within_day(86401));
}

// --- the hosts' own keys ----------------------------------------------------

TEST(host_keys, one_table_for_the_window_and_the_page) {
  namespace hk = console::host_keys;
  using hk::key_id;
  struct row {
    key_id key;
    unsigned modifiers;
    bool stepping;
    host_action window, web;
  };
  const unsigned ctrl = hk::ctrl, alt = hk::alt, shift = hk::shift;
  // clang-format off
  const row rows[] = {
      {key_id::f11, ctrl, false, host_action::slower, host_action::slower},
      {key_id::f12, ctrl, false, host_action::faster, host_action::faster},
      {key_id::f5, ctrl | alt, false, host_action::record, host_action::record},
      {key_id::f5, ctrl | shift, false, host_action::record, host_action::record},
      {key_id::f5, ctrl, false, host_action::screenshot, host_action::screenshot},
      {key_id::f5, shift, false, host_action::program_key, host_action::program_key},
      {key_id::f11, 0, false, host_action::fullscreen, host_action::fullscreen},
      {key_id::enter, alt, false, host_action::fullscreen, host_action::fullscreen},
      {key_id::f12, 0, false, host_action::screenshot, host_action::screenshot},
      {key_id::pause, alt, false, host_action::pause, host_action::pause},
      {key_id::space, 0, true, host_action::step, host_action::step},
      {key_id::right, 0, true, host_action::step, host_action::step},
      {key_id::space, 0, false, host_action::none, host_action::none},  // the program's, as text
      {key_id::right, 0, false, host_action::program_key, host_action::program_key},
      {key_id::f12, ctrl, true, host_action::faster, host_action::faster},  // also while paused
      // Each host's own.
      {key_id::letter_t, ctrl, false, host_action::strip, host_action::none},
      {key_id::enter, ctrl, false, host_action::program_key, host_action::leave_screen},
  };
  // clang-format on
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(r.key) << " modifiers "
                                    << r.modifiers << " stepping " << r.stepping);
    const hk::key_press press{r.key, r.modifiers};
    EXPECT_EQ(r.window, hk::action_of(press, hk::host_kind::window, r.stepping).what);
    EXPECT_EQ(r.web, hk::action_of(press, hk::host_kind::web, r.stepping).what);
  }
  EXPECT_EQ(console::keys::right, hk::action_of({key_id::right, 0}, hk::host_kind::web, false).key);
}

}  // namespace
