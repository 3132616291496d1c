// What a key pressed in the window means: a key of the program's convention
// (console/keys.h), one of the window's own keys (never seen by the program),
// or nothing. Letters do not come from here but from text input, so that every
// keyboard layout gives its own letters; they are turned into code page 437.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <string>
#include <vector>

namespace console::window {

struct key_action {
  enum class kind {
    none,
    program_key,
    fullscreen,
    screenshot,
    pause,
    step,
    slower,
    faster,
    record,
    strip
  };
  kind what = kind::none;
  std::string key;  // for program_key
};

// Alt+Enter and F11: fullscreen on and off. F12 and Ctrl+F5: a screenshot.
// Pause (also with Alt): the program stops where it waits until the next Pause;
// while it is paused, Space and Right are a single step. Ctrl+F11 and Ctrl+F12:
// the program's clock slower and faster; Ctrl+Alt+F5 (or Ctrl+Shift+F5): a
// recording started or stopped (the teaching controls). Ctrl+T: the strip of
// words beside the picture on and off (no desktop takes it, and a letter with
// Ctrl gives the program no text).
key_action translate_key(SDL_Keycode sym, SDL_Keymod mod, bool paused = false);

// The code page 437 bytes of a text input event (UTF-8); characters the code
// page lacks and control characters are dropped.
std::vector<std::uint8_t> text_input_keys(const char* utf8);

}  // namespace console::window
