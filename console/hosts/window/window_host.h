// The window host: the text screen or the EGA picture in an SDL2 window.
#pragma once

#include <memory>
#include <string>

#include "console/host.h"

namespace console::window {

// Throws std::runtime_error when no window can be opened.
std::unique_ptr<host> make_window_host(const std::string& title);

}  // namespace console::window
