// What a key pressed in the page means: a key of the program's convention
// (console/keys.h), one of the page's own keys (never seen by the program),
// or nothing, which leaves the key to the browser.
//
// The page hands over each keydown as the browser names it: KeyboardEvent.key
// (the meaning, "F2", "ArrowUp", "å") and KeyboardEvent.code (the place on the
// keyboard, "Digit1"). Letters are taken by their text, so that every keyboard
// layout gives its own letters; they are turned into code page 437.
#pragma once

#include <string>
#include <string_view>

namespace console::web {

struct key_modifiers {
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
  bool meta = false;
};

struct key_action {
  enum class kind { none, program_key, fullscreen, screenshot, pause, leave_screen };
  kind what = kind::none;
  std::string key;  // for program_key
  friend bool operator==(const key_action&, const key_action&) = default;
};

// As in the window: F11 and Alt+Enter fullscreen, F12 and Ctrl+F5 a
// screenshot, Pause a pause. Ctrl+Enter, which no program is given, moves
// the focus from the screen to the page's controls: the screen takes Tab for
// the program, and a keyboard must not be trapped in it. Browsers keep some F-keys for themselves,
// so Alt+1 .. Alt+9 and Alt+0 stand in for F1 .. F10. Other combinations with Ctrl or the Meta key
// stay the browser's (Ctrl+C, Ctrl+W, ...); Ctrl with Alt is AltGr on some systems and gives its
// character.
key_action translate_key(std::string_view key, std::string_view code, key_modifiers mods);

}  // namespace console::web
