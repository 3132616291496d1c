/*
 * Chooses the host a program runs on and wraps it in the teaching host, which handles speed and
 * recording. Command-line arguments go one at a time through take_teaching_option, which fills a
 * host_choice. make_host then lets CONSOLE_HOST override the chosen kind, builds the inner host
 * and passes the teaching settings to the wrapper.
 */
#include "console/host_factory.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "console/program_clock.h"
#include "headless/headless_host.h"
#include "teaching/teaching_host.h"
#include "terminal/terminal_host.h"
#include "window/window_host.h"

namespace console {

namespace {

std::unique_ptr<host> make_inner_host(const host_choice& preferred) {
  switch (preferred.kind) {
    case host_kind::headless:
      return std::make_unique<headless::headless_host>(headless::options_from_environment());
    case host_kind::window:
      // Of the three kinds, only the window host is handed the narration choice.
      return window::make_window_host(preferred.window_title, nullptr, preferred.narration);
    case host_kind::terminal: break;
  }
  return terminal::make_terminal_host();
}

double parse_speed(const std::string& text) {
  try {
    std::size_t used = 0;
    double speed = std::stod(text, &used);
    // stod stops at the first character it cannot use, so "2x" reads as 2 with used at 1 and is
    // refused. Text that is no number at all makes it throw, and ends in the same message.
    if (used == text.size() && is_program_speed(speed)) return speed;
  } catch (const std::exception&) {
  }
  throw std::invalid_argument("--speed takes 0.25, 0.5, 1, 2 or 4, not '" + text + "'");
}

}  // namespace

// True when argv[i] was one of these options. A value given as a separate argument moves i onto
// it, so the caller's own step goes on to the argument after; on false, i and choice are
// unchanged.
bool take_teaching_option(int argc, char** argv, int& i, host_choice& choice) {
  const std::string arg = argv[i];
  if (arg == "--narration") {
    choice.narration = true;
    return true;
  }
  for (const std::string option : {"--speed", "--record"}) {
    std::string value;
    if (arg == option) {
      if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
      value = argv[++i];
    } else if (arg.rfind(option + "=", 0) == 0) {
      value = arg.substr(option.size() + 1);
    } else {
      continue;
    }
    if (option == "--speed") {
      choice.speed = parse_speed(value);
    } else {
      if (value.empty()) throw std::invalid_argument("--record needs a file name");
      choice.record_path = value;
    }
    return true;
  }
  return false;
}

std::unique_ptr<host> make_host(host_choice preferred) {
  // The environment wins over the caller's choice. A variable that is set but names none of the
  // three, even an empty one, is an error rather than a fallback.
  if (const char* env = std::getenv("CONSOLE_HOST")) {
    const std::string_view v = env;
    if (v == "headless") preferred.kind = host_kind::headless;
    else if (v == "window") preferred.kind = host_kind::window;
    else if (v == "terminal") preferred.kind = host_kind::terminal;
    else throw bad_setting("CONSOLE_HOST must be terminal, window or headless");
  }
  teaching::teaching_options options{preferred.speed, preferred.record_path,
                                     preferred.window_title};
  return std::make_unique<teaching::teaching_host>(make_inner_host(preferred), std::move(options));
}

}  // namespace console
