// Stand-in until the SDL2 window host lands.
#include "window/window_host.h"

#include <stdexcept>

namespace console::window {

std::unique_ptr<host> make_window_host(const std::string&) {
  throw std::runtime_error("this build has no window host");
}

}  // namespace console::window
