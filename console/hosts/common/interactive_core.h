// What the window and the page do alike between a program and a user: the
// program's clock with its pauses and single steps, the keys the program is
// given, the teaching controls kept for the layer around the host, a close
// and a hang-up, and the waits, which sleep until the program's deadline, the
// cursor's next blink or the host's own next moment, whichever comes first.
//
// The concrete host is the core's `inner`: it knows real time, blocks until
// a real moment or an event, and hands what its events mean back to the
// core (give_key, act, request_close, hang_up). Drawing, files and the
// events themselves stay the host's.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <string>

#include "common/host_keys.h"
#include "console/host.h"
#include "console/program_clock.h"

namespace console::interactive {

class inner {
 public:
  virtual ~inner() = default;
  // Seconds on a clock that never jumps back.
  virtual double real_now() const = 0;
  // Blocks until real time `until_s` (no_deadline: without a limit) or an
  // event, and handles every event that came; may return early.
  virtual void wait_for_events(double until_s) = 0;
  // Handles the events already there, without blocking.
  virtual void take_waiting_events() {}
  // Throws terminated when the process is to end (a signal, a window gone).
  virtual void throw_if_ending() {}
  // The next real moment the host has something of its own to do (a notice
  // to take down, a picture to show at the display's refresh), if any.
  virtual double own_wake(double /*real_now_s*/) const { return no_deadline; }
  // Whether a cursor that blinks is in sight.
  virtual bool cursor_blinks() const = 0;
  // The pause began or ended, for the host to say so.
  virtual void pause_changed() {}
};

struct core_options {
  // A start for the time of day (seconds since midnight) that holds until the
  // program first waits and runs on with the program's clock from there, as
  // on the headless host, where start-up takes no time; below zero: the
  // computer's time, less the pauses.
  double start_time_of_day_s = -1;
};

class interactive_core {
 public:
  // The program's clock starts at start(), once `host` can tell the time.
  explicit interactive_core(inner& host, core_options options = {});
  void start();

  // --- the program's side (console/host.h) ---
  std::string poll_key();
  std::string wait_key(double deadline_s);
  void wait_until(double deadline_s);
  double program_now();
  double time_of_day();
  // A new picture (generation or mode) ends a single step.
  void presented(const screen_model& screen);
  teaching_control take_control();

  // --- the host's side, from its events ---
  // A key for the program: dropped while paused, and during a step all but
  // the first, which the step is for.
  void give_key(std::string key);
  // Pause, step and the teaching controls are the core's; whether the action
  // was (the rest, such as fullscreen, is the host's own).
  bool act(host_keys::host_action action);
  void toggle_pause();
  void request_close();
  // The host's user is gone: the program ends as at SIGHUP.
  void hang_up();

  bool paused() const { return clock_.paused(); }
  // Paused as the user sees it: a step is part of the pause.
  bool pause_shown() const { return clock_.paused() || clock_.stepping(); }
  // Whether Space and Right are a step now.
  bool stepping_keys() const { return pause_shown(); }
  // The real moment at which the program's clock reaches `program_s`.
  double real_when(double program_s);

 private:
  void check_end();
  void check_end_and_close();
  std::string pop_key();
  // Whether a control ends the wait for `deadline_s` now, for the layer
  // around the host to act on it.
  bool control_ends_wait(double deadline_s);
  void idle(double until_s);

  inner& host_;
  core_options options_;
  program_clock clock_;
  std::deque<std::string> keys_;
  std::deque<teaching_control> controls_;
  // A control ends a wait early only once something takes them: without a
  // layer around the host, a wait that ended for one would end for it again
  // at once, and the program would run through its deadlines.
  bool controls_taken_ = false;
  bool close_pending_ = false;
  bool hang_up_pending_ = false;
  double first_wait_s_ = -1;  // on the program's clock
  std::uint64_t presented_generation_ = std::numeric_limits<std::uint64_t>::max();
  screen_mode presented_mode_ = screen_mode::text;
};

// A host whose waits, clocks and controls are the core's, as the window's
// and the page's are: the concrete host shows what is presented, and is the
// core's inner.
class interactive_host : public host, protected inner {
 public:
  interactive_host(const interactive_host&) = delete;
  interactive_host& operator=(const interactive_host&) = delete;

  void present(const screen_model& screen) final {
    core_.presented(screen);
    show(screen);
  }
  std::string poll_key() override { return core_.poll_key(); }
  std::string wait_key(double deadline_s) override { return core_.wait_key(deadline_s); }
  void wait_until(double deadline_s) override { core_.wait_until(deadline_s); }
  teaching_control take_control() override { return core_.take_control(); }
  // The program's clocks stand still while it is paused.
  double monotonic_seconds() override { return core_.program_now(); }
  double time_of_day_seconds() override { return core_.time_of_day(); }

 protected:
  explicit interactive_host(core_options options = {}) : core_(*this, options) {}
  // Called by the concrete host's constructor, once it can tell the time.
  void start() { core_.start(); }
  // The screen as the program has it now, for the host to show.
  virtual void show(const screen_model& screen) = 0;
  interactive_core& core() { return core_; }
  const interactive_core& core() const { return core_; }

 private:
  interactive_core core_;
};

}  // namespace console::interactive
