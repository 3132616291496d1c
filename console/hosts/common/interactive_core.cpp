#include "common/interactive_core.h"

#include <algorithm>
#include <csignal>
#include <utility>

#include "common/clock_setting.h"
#include "console/picture.h"
#include "console/system_time.h"

namespace console::interactive {

interactive_core::interactive_core(inner& host, core_options options)
    : host_(host), options_(options) {}

void interactive_core::start() { clock_ = program_clock(host_.real_now()); }

double interactive_core::program_now() { return clock_.program_at(host_.real_now()); }

double interactive_core::real_when(double program_s) {
  return clock_.real_when(program_s, host_.real_now());
}

double interactive_core::time_of_day() {
  if (options_.start_time_of_day_s >= 0)
    return clock_setting::within_day(options_.start_time_of_day_s +
                                     (first_wait_s_ < 0 ? 0 : program_now() - first_wait_s_));
  return clock_setting::within_day(system_time::time_of_day_seconds() -
                                   clock_.lag_at(host_.real_now()));
}

void interactive_core::presented(const screen_model& screen) {
  if (screen.generation == presented_generation_ && screen.mode == presented_mode_) return;
  presented_generation_ = screen.generation;
  presented_mode_ = screen.mode;
  // Whether or not the host can show it yet: it is drawn in the paused wait
  // that follows.
  clock_.picture_shown(host_.real_now());
}

teaching_control interactive_core::take_control() {
  controls_taken_ = true;
  if (controls_.empty()) return teaching_control::none;
  const teaching_control c = controls_.front();
  controls_.pop_front();
  return c;
}

void interactive_core::give_key(std::string key) {
  if (!clock_.takes_keys()) return;
  keys_.push_back(std::move(key));
  clock_.key_taken();
}

bool interactive_core::act(host_keys::host_action action) {
  using host_keys::host_action;
  switch (action) {
    case host_action::pause: toggle_pause(); return true;
    // Only from a pause: a step asked for while running changes nothing.
    case host_action::step: clock_.step(host_.real_now()); return true;
    case host_action::slower: controls_.push_back(teaching_control::slower); return true;
    case host_action::faster: controls_.push_back(teaching_control::faster); return true;
    case host_action::record: controls_.push_back(teaching_control::record); return true;
    default: return false;
  }
}

void interactive_core::toggle_pause() {
  clock_.toggle_pause(host_.real_now());
  host_.pause_changed();
}

void interactive_core::request_close() {
  close_pending_ = true;
  // A paused program must come back to ask what closing should do.
  if (clock_.paused()) toggle_pause();
}

void interactive_core::hang_up() {
  hang_up_pending_ = true;
  // ... and to save what it must.
  if (clock_.paused()) toggle_pause();
}

void interactive_core::check_end() {
  host_.throw_if_ending();
  if (hang_up_pending_) {
    hang_up_pending_ = false;
    throw terminated(SIGHUP);
  }
}

// A close comes out of the wait that sees it, once.
void interactive_core::check_end_and_close() {
  check_end();
  if (close_pending_) {
    close_pending_ = false;
    throw close_requested();
  }
}

std::string interactive_core::pop_key() {
  if (keys_.empty()) return {};
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

// A paused wait whose deadline has passed keeps its control until the
// program goes on, as ending that wait would let the program run.
bool interactive_core::control_ends_wait(double deadline_s) {
  return controls_taken_ && !controls_.empty() && program_now() < deadline_s;
}

void interactive_core::idle(double until_s) {
  if (first_wait_s_ < 0) first_wait_s_ = program_now();
  const double now = host_.real_now();
  double wake = std::min(until_s, host_.own_wake(now));
  if (host_.cursor_blinks()) wake = std::min(wake, next_blink_change(now));
  host_.wait_for_events(wake);
}

std::string interactive_core::poll_key() {
  check_end();
  host_.take_waiting_events();
  check_end();
  // Paused, the program stands still here too, as it would in a wait.
  while (clock_.paused() && !close_pending_ && !hang_up_pending_) {
    idle(no_deadline);
    host_.throw_if_ending();
  }
  check_end();
  return pop_key();
}

std::string interactive_core::wait_key(double deadline_s) {
  if (deadline_s == no_deadline) clock_.key_wait_begins(host_.real_now());
  for (;;) {
    check_end_and_close();
    if (!clock_.paused()) {
      if (!keys_.empty()) return pop_key();
      if (program_now() >= deadline_s) return {};
    }
    if (control_ends_wait(deadline_s)) return {};
    idle(real_when(deadline_s));
  }
}

void interactive_core::wait_until(double deadline_s) {
  for (;;) {
    check_end_and_close();
    if (!clock_.paused() && program_now() >= deadline_s) return;
    if (control_ends_wait(deadline_s)) return;
    idle(real_when(deadline_s));
  }
}

}  // namespace console::interactive
