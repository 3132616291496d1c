// The teaching layer: a host around any host that runs the program's clock at
// a speed and records what the program shows into an animated GIF.
//
// The program sees only the clock: monotonic_seconds() is the inner host's
// clock (its pauses left out) at the speed, and every deadline is turned back
// into the inner host's time. The time of day runs at the same speed from
// where it stood at the start, since programs pace themselves by it too. Each picture the program
// presents is handed to the recorder with the program's time, so a recording plays the lesson at
// its own pace whatever speed it was watched at. The user's controls come from the inner host
// (take_control) and are acted on here, between the inner host's waits, which end early when one
// comes. Where they stand goes back to the inner host (show_controls): the speed, the recording's
// name while it runs, and why the last one failed, until the next is tried; a finished
// recording's name is a notice (show_notice).
#pragma once

#include <memory>
#include <string>

#include "console/gif_recorder.h"
#include "console/host.h"
#include "console/picture.h"
#include "console/program_clock.h"
#include "console/subtitles.h"

namespace console::teaching {

struct teaching_options {
  double speed = 1;         // one of program_speeds
  std::string record_path;  // a GIF to record into from the start, or ""
  std::string name;         // the program's name, for numbered recordings
};

class teaching_host : public host {
 public:
  // Throws std::runtime_error naming the file when record_path cannot be
  // created or names something other than a regular file. Numbered
  // recordings go into record_folder ("": the current folder); a page keeps
  // them in a folder of memory apart from the files it stores.
  teaching_host(std::unique_ptr<host> inner, teaching_options options,
                std::string record_folder = "");
  ~teaching_host() override;

  void present(const screen_model& screen) override;
  std::string poll_key() override;
  std::string wait_key(double deadline_s) override;
  void wait_until(double deadline_s) override;
  double monotonic_seconds() override;
  double time_of_day_seconds() override;
  civil_date today() override { return inner_->today(); }
  void beep() override { inner_->beep(); }
  void mode_changed(screen_mode mode) override { inner_->mode_changed(mode); }
  void check_end() override { inner_->check_end(); }
  void narrate(const std::string& utf8, double program_s) override;
  bool print_job(const std::string& utf8) override { return inner_->print_job(utf8); }

  double speed() const { return clock_.speed(); }
  bool recording() const { return recorder_ != nullptr; }

 private:
  void take_controls();
  void start_numbered_recording();
  void start_recording(int fd, std::string name, std::string path);
  void stop_recording();
  void give_up_recording(const std::string& how);
  std::string write_subtitles(double end_s);
  void record(const screen_model& screen);
  void report(const std::string& line);
  std::string controls_state() const;

  std::unique_ptr<host> inner_;
  teaching_options options_;
  std::string record_folder_;
  program_clock clock_;
  std::unique_ptr<gif_recorder> recorder_;
  std::string recording_name_;  // as the user is told it
  std::string recording_path_;  // as it is opened: with record_folder
  // The narration beside a recording, written as NAME.vtt when it ends; the
  // line standing when a recording starts opens it.
  std::unique_ptr<subtitle_track> subtitles_;
  std::string narration_;
  std::string trouble_;  // why the last recording failed, until the next one
  picture picture_;
  const screen_model* last_screen_ = nullptr;
  std::string reports_;  // said on standard error once the inner host is gone
};

}  // namespace console::teaching
