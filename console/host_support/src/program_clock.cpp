#include "console/program_clock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "console/host.h"

namespace console {

double program_clock::program_at(double real_s) const {
  return anchor_program_s_ + (real_s - anchor_real_s_) * rate();
}

double program_clock::real_when(double program_s, double real_now_s) const {
  if (program_s == no_deadline || paused_) return no_deadline;
  double real_s = anchor_real_s_ + (program_s - anchor_program_s_) / rate();
  // Rounding may leave the program's clock a hair short of program_s at that
  // moment, and a wait for it would then wake at once again and again: the
  // moment is the first at which the clock is there.
  while (program_at(real_s) < program_s) real_s = std::nextafter(real_s, no_deadline);
  return std::max(real_s, real_now_s);
}

void program_clock::move_anchor(double real_s) {
  anchor_program_s_ = program_at(real_s);
  anchor_real_s_ = real_s;
}

void program_clock::pause(double real_s) {
  stepping_ = false;
  if (paused_) return;
  move_anchor(real_s);
  paused_ = true;
}

void program_clock::resume(double real_s) {
  stepping_ = false;
  if (!paused_) return;
  move_anchor(real_s);
  paused_ = false;
}

void program_clock::step(double real_s) {
  if (!paused_) return;
  resume(real_s);
  stepping_ = true;
  step_key_taken_ = false;
}

void program_clock::end_step(double real_s) {
  if (stepping_) pause(real_s);
}

bool is_program_speed(double speed) {
  return std::find(program_speeds.begin(), program_speeds.end(), speed) != program_speeds.end();
}

void program_clock::set_speed(double speed, double real_s) {
  if (!is_program_speed(speed))
    throw std::invalid_argument("the speed must be 0.25, 0.5, 1, 2 or 4");
  move_anchor(real_s);
  speed_ = speed;
}

bool program_clock::step_speed(int direction, double real_s) {
  auto at = std::find(program_speeds.begin(), program_speeds.end(), speed_);
  if (direction < 0 && at != program_speeds.begin()) {
    set_speed(*(at - 1), real_s);
    return true;
  }
  if (direction > 0 && at + 1 != program_speeds.end()) {
    set_speed(*(at + 1), real_s);
    return true;
  }
  return false;
}

}  // namespace console
