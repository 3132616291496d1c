#include "console/host_factory.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "headless/headless_host.h"
#include "terminal/terminal_host.h"
#include "window/window_host.h"

namespace console {

std::unique_ptr<host> make_host(host_choice preferred) {
  if (const char* env = std::getenv("CONSOLE_HOST")) {
    const std::string_view v = env;
    if (v == "headless") preferred.kind = host_kind::headless;
    else if (v == "window") preferred.kind = host_kind::window;
    else if (v == "terminal") preferred.kind = host_kind::terminal;
    else throw bad_setting("CONSOLE_HOST must be terminal, window or headless");
  }
  switch (preferred.kind) {
    case host_kind::headless:
      return std::make_unique<headless::headless_host>(headless::options_from_environment());
    case host_kind::window:
      return window::make_window_host(preferred.window_title);
    case host_kind::terminal:
      break;
  }
  return terminal::make_terminal_host();
}

}  // namespace console
