// What a key pressed in the page means: a key of the program's convention
// (console/keys.h), one of the hosts' own keys (common/host_keys.h, never seen
// by the program), or nothing, which leaves the key to the browser.
//
// The page hands over each keydown as the browser names it: KeyboardEvent.key
// (the meaning, "F2", "ArrowUp", "å") and KeyboardEvent.code (the place on the
// keyboard, "Digit1"). Letters are taken by their text, so that every keyboard
// layout gives its own letters; they are turned into code page 437.
#pragma once

#include <string_view>

#include "common/host_keys.h"

namespace console::web {

struct key_modifiers {
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
  bool meta = false;
};

using key_action = host_keys::key_action;

// The hosts' keys as in the window, where the browser leaves them. Browsers
// keep some F-keys for themselves, so Alt+1 .. Alt+9 and Alt+0 stand in for
// F1 .. F10. Other combinations with Ctrl or the Meta key stay the browser's
// (Ctrl+C, Ctrl+W, ...); Ctrl with Alt is AltGr on some systems and gives its
// character. `stepping`: the program is paused or takes a single step, so
// that Space and Right are a step.
key_action translate_key(std::string_view key, std::string_view code, key_modifiers mods,
                         bool stepping = false);

}  // namespace console::web
