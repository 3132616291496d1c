// What a host does for the console: present the screen model, feed keys and
// time back. Three hosts exist: terminal (ncursesw), window (SDL2) and
// headless (key scripts on a virtual clock, for tests). Programs never see
// which one runs; they talk to console::console only.
#pragma once

#include <limits>
#include <stdexcept>
#include <string>

#include "console/text_screen.h"

namespace console {

inline constexpr double no_deadline = std::numeric_limits<double>::infinity();

struct civil_date {
  int year = 1970;
  int month = 1;
  int day = 1;
};

// Thrown out of a wait when the process is asked to end (SIGTERM, SIGHUP,
// SIGINT). Programs may save what would be lost, then end.
struct terminated : std::runtime_error {
  explicit terminated(int sig) : std::runtime_error("terminated by signal"), signal(sig) {}
  int signal;
};

// Thrown out of a wait when the user closes the window. verozi asks its
// unsaved-changes question; numra ends.
struct close_requested : std::runtime_error {
  close_requested() : std::runtime_error("window closed") {}
};

// Thrown by the headless host when its key script is used up and the program
// waits for a key that will never come: the run is over, cleanly.
struct script_finished : std::runtime_error {
  script_finished() : std::runtime_error("key script finished") {}
};

// Thrown at start when a host's settings from the environment are wrong (a
// key script that cannot be played, a bad CONSOLE_HOST or clock): a mistake
// in how the program was started, as a bad argument is; programs end with
// status 2.
struct bad_setting : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// What a teacher asks of the hosts' own controls (in a window: Ctrl+F11,
// Ctrl+F12, Ctrl+Alt+F5): the teaching layer around every host acts on it,
// and no program ever sees it as a key.
enum class teaching_control { none, slower, faster, record };

class host {
 public:
  virtual ~host() = default;

  // Shows the visible page (or the EGA picture in graphics mode) as the model
  // now has it. Called before every wait and poll; may skip unchanged screens.
  virtual void present(const screen_model& screen) = 0;

  // A key that already waits, in the key convention, or "" at once.
  virtual std::string poll_key() = 0;

  // Blocks until a key comes or the monotonic clock reaches deadline_s
  // (no_deadline: only a key ends it); the key, or "" at the deadline.
  virtual std::string wait_key(double deadline_s) = 0;

  // Blocks until the monotonic clock reaches deadline_s; keys typed meanwhile
  // stay queued for later polls.
  virtual void wait_until(double deadline_s) = 0;

  // Seconds on a clock that never jumps (pauses and pacing use it).
  virtual double monotonic_seconds() = 0;

  // Seconds since local midnight, with fractions.
  virtual double time_of_day_seconds() = 0;

  virtual civil_date today() = 0;

  virtual void beep() = 0;

  // Throws terminated when the process has been asked to end since the last
  // wait; for waits outside the host, such as the one for the print spooler.
  virtual void check_end() {}

  // The screen mode changed; hosts that show graphics switch their picture.
  virtual void mode_changed(screen_mode /*mode*/) {}

  // The next teaching control the user gave, or none. Once a layer has asked
  // for them, a wait (wait_key, wait_until) returns early, before its
  // deadline, when one comes; without one it keeps to its deadline.
  virtual teaching_control take_control() { return teaching_control::none; }

  // Where the teaching controls stand ("2×", "spelar in numra-001.gif", why a
  // recording failed; "" at normal speed, not recording), for a host to show
  // beside the program, as in a title, until the next state.
  virtual void show_controls(const std::string& /*state*/) {}

  // A line of words (UTF-8) saying what the program does now, said at
  // program_s on the program's clock; hosts with nowhere to show it ignore it.
  // It never changes what the program shows or when.
  virtual void narrate(const std::string& /*utf8*/, double /*program_s*/) {}

  // What a teaching control just did ("sparad som numra-001.gif"), for a host
  // to show for a while where it shows the controls.
  virtual void show_notice(const std::string& /*text*/) {}

  // A recording was made whole: the GIF at gif_path and its subtitles at
  // subtitles_path ("" when none were written), for a host that hands files
  // on (a page offers them as downloads).
  virtual void recording_saved(const std::string& /*gif_path*/,
                               const std::string& /*subtitles_path*/) {}

  // Takes a finished printout (UTF-8, lines ended by CR LF) where the host
  // prints by a way of its own (a browser's print view); false leaves it to
  // the system's print spooler.
  virtual bool print_job(const std::string& /*utf8*/) { return false; }
};

}  // namespace console
