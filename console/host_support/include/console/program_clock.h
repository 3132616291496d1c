// The program's clock as a host that runs in real time keeps it: it follows
// the real monotonic clock, and stands still while the user has paused the
// program. Pure: every moment is passed in, so that its transitions are tested
// on a virtual clock.
//
// The clock is a line through one anchor: program time = anchor's program
// time + (real time - anchor's real time) × rate, the rate 0 while paused and
// the speed (1) while running. Every transition moves the anchor to the
// moment it happens, so a change of speed is a new rate from there on, and a
// single step while paused is a run that pauses again at the step's end.
#pragma once

#include <array>

namespace console {

// The speeds a teacher steps through, slowest first.
inline constexpr std::array<double, 5> program_speeds = {0.25, 0.5, 1, 2, 4};

// Whether `speed` is one of program_speeds.
bool is_program_speed(double speed);

class program_clock {
 public:
  // Program time starts equal to real time `real_s`.
  explicit program_clock(double real_s = 0) : anchor_real_s_(real_s), anchor_program_s_(real_s) {}

  double program_at(double real_s) const;
  // The real moment at which program time reaches `program_s` (program_at
  // it is never less): no_deadline while paused (or for no_deadline),
  // `real_now_s` for a moment passed.
  double real_when(double program_s, double real_now_s) const;
  // How far the program's clock is behind the real one at `real_s`, to set
  // the time of day back by as much.
  double lag_at(double real_s) const { return real_s - program_at(real_s); }

  bool paused() const { return paused_; }
  void pause(double real_s);
  void resume(double real_s);
  void toggle_pause(double real_s) { paused_ ? resume(real_s) : pause(real_s); }

  // A single step: from a pause, the program runs until it next shows a new
  // picture or begins to wait for a key, and is paused again then. A step
  // asked for while running or already stepping changes nothing.
  void step(double real_s);
  bool stepping() const { return stepping_; }
  // Whether a key typed now is the program's: never while paused, and during
  // a step only the first, which the step is for (key_taken()).
  bool takes_keys() const { return !paused_ && !(stepping_ && step_key_taken_); }
  void key_taken() { step_key_taken_ = stepping_; }
  // What ends a step; nothing while not stepping.
  void picture_shown(double real_s) { end_step(real_s); }
  void key_wait_begins(double real_s) { end_step(real_s); }

  double speed() const { return speed_; }
  // The speed from real_s on; throws std::invalid_argument for one that is
  // not in program_speeds.
  void set_speed(double speed, double real_s);
  // One step slower (-1) or faster (+1) along program_speeds, stopping at
  // the ends; whether the speed changed.
  bool step_speed(int direction, double real_s);

 private:
  double rate() const { return paused_ ? 0.0 : speed_; }
  void move_anchor(double real_s);
  void end_step(double real_s);

  double anchor_real_s_ = 0;
  double anchor_program_s_ = 0;
  double speed_ = 1.0;
  bool paused_ = false;
  bool stepping_ = false;
  bool step_key_taken_ = false;
};

}  // namespace console
