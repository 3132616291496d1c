// The headless host: plays a key script (key_script.h) on a virtual clock and
// records snapshots of the screen. Nothing is shown and nothing waits for real:
// a wait jumps the clock to its deadline or to the script's next event.
//
// Keys of the script go to the program's next wait for a key (wait_key), in
// order; "wait S" lets S virtual seconds pass first. Keys put in with "at T"
// arrive at virtual second T whatever the program does, and wait in the
// type-ahead buffer like keys typed on a real keyboard. When the script is used
// up and the program waits for a key (or animates for longer than the time
// limit), the run ends: a last snapshot "last" is written and script_finished
// is thrown.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "console/host.h"
#include "key_script.h"
#include "narration_log.h"

namespace console::headless {

struct headless_options {
  std::string script;  // the key script's text
  double start_time_of_day_s = 12 * 3600.0;
  civil_date date{2026, 1, 15};
  std::string snapshot_dir;          // where NAME.txt (and NAME.png) go; "" keeps them in memory
  bool snapshots_to_stdout = false;  // print each snapshot instead
  bool text_pictures = false;  // NAME.png of text screens too (cursor lit), as a window shows them
  double time_limit_s = 3600;  // virtual seconds a run may go on after its script
  std::string narration_path;  // where the narration goes as it comes; "" keeps it in memory
};

class headless_host : public host {
 public:
  // Throws console::bad_setting for a bad script (see parse_script).
  explicit headless_host(headless_options options);

  void present(const screen_model& screen) override { screen_ = &screen; }
  std::string poll_key() override;
  std::string wait_key(double deadline_s) override;
  void wait_until(double deadline_s) override;
  double monotonic_seconds() override { return now_s_; }
  double time_of_day_seconds() override;
  civil_date today() override { return options_.date; }
  void beep() override { ++beeps_; }
  void narrate(const std::string& utf8, double program_s) override {
    narration_.say(utf8, program_s);
  }

  // Snapshots taken so far, in order: name and snapshot_text().
  const std::vector<std::pair<std::string, std::string>>& snapshots() const { return snapshots_; }
  int beeps() const { return beeps_; }
  // What the program said in words, with its program-clock seconds.
  const std::vector<std::pair<double, std::string>>& narration() const {
    return narration_.lines();
  }
  // Virtual seconds since the start.
  double now() const { return now_s_; }
  // Takes a snapshot now (also used for "last").
  void take_snapshot(const std::string& name);

 private:
  // Takes the script's next item off; the script's end is the moment its
  // last item went.
  script_item pop_item();
  void take_due_snapshots();
  void release_timed_keys();
  double next_timed_key_s() const;
  // Ends the run if the script is used up and nothing more can happen before
  // `until`; returns normally otherwise.
  void finish_if_over(double until);
  void throw_if_event();
  // One step of virtual time towards deadline_s (see the .cpp).
  void advance_clock(double deadline_s);

  headless_options options_;
  std::deque<script_item> script_;
  std::deque<script_item> timed_;  // at-keys, in time order
  std::deque<std::string> typed_ahead_;
  double now_s_ = 0;
  double wait_end_s_ = -1;    // end of the "wait" item in progress, or -1
  double script_end_s_ = -1;  // when the script was used up, or -1
  const screen_model* screen_ = nullptr;
  std::vector<std::pair<std::string, std::string>> snapshots_;
  int beeps_ = 0;
  narration_log narration_;
};

// Options from the environment: CONSOLE_SCRIPT (a regular file of at most
// 1 MiB) or CONSOLE_KEYS (the script itself), CONSOLE_CLOCK (HH:MM:SS[.f],
// start time of day), CONSOLE_DATE (YYYY-MM-DD), CONSOLE_SNAPSHOTS (a folder
// that is there; unset: standard output), CONSOLE_TEXT_PICTURES=1
// (text_pictures), CONSOLE_NARRATION (a file for the narration). Throws
// console::bad_setting with a readable reason.
headless_options options_from_environment();

}  // namespace console::headless
