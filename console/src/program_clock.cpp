/*
 * Maps real time to program time along a line through an anchor pair with slope rate(), and turns
 * a program deadline back into a real one, a past deadline becoming now.
 */
#include "console/program_clock.h"

#include <algorithm>

#include "console/host.h"

namespace console {

double program_clock::program_at(double real_s) const {
  return anchor_program_s_ + (real_s - anchor_real_s_) * rate();
}

double program_clock::real_when(double program_s, double real_now_s) const {
  if (program_s == no_deadline || paused_) return no_deadline;
  const double real_s = anchor_real_s_ + (program_s - anchor_program_s_) / rate();
  return std::max(real_s, real_now_s);
}

void program_clock::move_anchor(double real_s) {
  // program_at still needs the old real anchor, so this step comes first.
  anchor_program_s_ = program_at(real_s);
  anchor_real_s_ = real_s;
}

void program_clock::pause(double real_s) {
  if (paused_) return;
  move_anchor(real_s);
  paused_ = true;
}

void program_clock::resume(double real_s) {
  if (!paused_) return;
  move_anchor(real_s);
  paused_ = false;
}

}  // namespace console
