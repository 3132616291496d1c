// What a key pressed in the window means: a key of the program's convention
// (console/keys.h), one of the hosts' own keys (common/host_keys.h, never seen
// by the program), or nothing. Letters do not come from here but from text
// input, so that every keyboard layout gives its own letters; they are turned
// into code page 437.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/host_keys.h"

namespace console::window {

using key_action = host_keys::key_action;

// The key of the hosts' table that SDL's key code is (the keypad's keys by
// their second meaning while Num Lock is off), with its modifiers.
host_keys::key_press key_press_of(SDL_Keycode sym, SDL_Keymod mod);

// `stepping`: the program is paused or takes a single step, so that Space
// and Right are a step.
key_action translate_key(SDL_Keycode sym, SDL_Keymod mod, bool stepping = false);

// The code page 437 bytes of a text input event (UTF-8); characters the code
// page lacks and control characters are dropped.
std::vector<std::uint8_t> text_input_keys(const char* utf8);

}  // namespace console::window
