// Chooses the host a program runs on: the one place that knows the hosts
// (it is built in the console_hosts library, which alone links them).
//
// CONSOLE_HOST=headless (with the variables the headless host reads) runs a
// key script without a screen; CONSOLE_HOST=window or a program's own choice
// opens the SDL2 window; otherwise the terminal.
#pragma once

#include <memory>
#include <string>

#include "console/host.h"

namespace console {

enum class host_kind { terminal, window, headless };

struct host_choice {
  host_kind kind = host_kind::terminal;
  std::string window_title;  // for the window host, and the name of numbered recordings
  double speed = 1;          // the program's clock: 0.25, 0.5, 1, 2 or 4 times real time
  std::string record_path;   // an animated GIF of the whole run, or ""
  bool narration = false;    // the window's strip of words beside the picture on from the start
};

// Takes the teaching option at argv[i] ("--speed N", "--record FILE" or
// "--narration", also "--speed=N" and "--record=FILE") into `choice`, moving
// i past its value;
// false when argv[i] is none of them. Throws std::invalid_argument with a
// message for the user when the value is missing or wrong.
bool take_teaching_option(int argc, char** argv, int& i, host_choice& choice);

// The host the environment asks for, or `preferred` when it asks for none,
// inside the teaching layer (speed and recording) that every host runs in.
// Throws std::runtime_error (or std::invalid_argument) with a message for the user.
std::unique_ptr<host> make_host(host_choice preferred);

}  // namespace console
