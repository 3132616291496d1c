// The window host: the text screen or the EGA picture in an SDL2 window.
//
// Its parts: the picture (console/picture.h) made from the screen model, a
// presenter (presenter.h) that puts it in the window, the program's clock
// with its pauses (console/program_clock.h), the keys (window_keys.h). At
// most one picture is shown a display refresh, and showing one never holds
// the program up: a picture that is replaced before the display is ready for
// it is skipped, so the program keeps its own pace. Pause stops the program
// and its clocks; F12 writes a screenshot; a close comes out of a wait as
// close_requested, a signal as terminated. Ctrl+T turns the strip of words
// beside the picture on and off: what the program narrates and, where the
// title cannot be seen, the host's state.
#pragma once

#include <memory>
#include <string>

#include "console/host.h"

namespace console::window {

// The real time as the window host reads it. Tests give it a virtual one, so
// that no test of the host waits on the real clock.
class window_clock {
 public:
  virtual ~window_clock() = default;
  // Seconds on a clock that never jumps back.
  virtual double now() = 0;
  // How many seconds the event wait may block to reach `until_s`, at most
  // `slice_s`. A virtual clock moves itself forward instead and answers 0,
  // so that the wait only looks at the events there are.
  virtual double block_for(double until_s, double slice_s) = 0;
};

// Throws std::runtime_error when no window can be opened. Without a clock
// the host runs on the machine's monotonic clock. `strip`: the strip of
// words beside the picture (strip_layout.h) is on from the start.
std::unique_ptr<host> make_window_host(const std::string& title,
                                       std::shared_ptr<window_clock> clock = nullptr,
                                       bool strip = false);

}  // namespace console::window
