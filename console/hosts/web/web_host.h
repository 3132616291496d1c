// The web host: the text screen or the EGA picture in a page's canvas, keys
// from the page's keyboard events, the page's clocks. Built with Emscripten;
// the program's blocking waits unwind to the browser (Asyncify) and come back
// when a key, a page event or the deadline arrives, so that a waiting
// program costs the page nothing.
//
// The page (web/) owns the canvas, the buttons and the files; it reaches the
// host through the functions of web_host.js and the vn_* entries below.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/host.h"

namespace console::web {

struct web_options {
  // A fixed start for the time of day (seconds since midnight), from which
  // the clock runs on once the program first waits, as on the headless host;
  // below zero: the computer's time. Tests of the page set it, so that both
  // hosts roll the same random numbers.
  double start_time_of_day_s = -1;
  // A fixed date; none: the computer's.
  std::optional<civil_date> date;
  // A folder of memory the host makes for the program's recordings, which
  // the program may use whatever folder the page keeps its names inside;
  // "" for none.
  std::string recording_folder;
};

std::unique_ptr<host> make_web_host(web_options options);

}  // namespace console::web
