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
  std::string window_title;  // for the window host
};

// The host the environment asks for, or `preferred` when it asks for none.
// Throws std::runtime_error (or std::invalid_argument) with a message for the user.
std::unique_ptr<host> make_host(host_choice preferred);

}  // namespace console
