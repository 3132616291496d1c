// The hosts' own keys, one table for the window and the page: what a key
// pressed with its modifiers does before any program sees it, and which keys
// a program gets by name. Each host only says which key of this table its
// event is (window_keys.h from SDL's key codes, web_keys.h from the browser's
// key names); letters and other characters come as text, and stay each host's.
#pragma once

#include <string>

namespace console::host_keys {

// The keys the table tells apart, whatever a host's events call them.
// clang-format off
enum class key_id {
  other,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  up, down, left, right, pgup, pgdn, home, end, ins, del,
  backspace, tab, enter, esc, space, pause,
  letter_t,
};
// clang-format on

// Modifier bits as the page hands them over (web_host.cpp): Alt, Ctrl,
// Shift, the Meta key.
inline constexpr unsigned alt = 1, ctrl = 2, shift = 4, meta = 8;

struct key_press {
  key_id key = key_id::other;
  unsigned modifiers = 0;
};

// What a key is for. The first six keep the numbers the page knows them by.
enum class host_action {
  none,
  program_key,
  fullscreen,
  screenshot,
  pause,
  leave_screen,
  step,
  slower,
  faster,
  record,
  strip,
};

// Whether an action is one the teaching layer answers (speed, record, step).
bool is_teaching_control(host_action a);

struct key_action {
  using kind = host_action;
  kind what = kind::none;
  std::string key;  // for program_key
  friend bool operator==(const key_action&, const key_action&) = default;
};

// Which host asks: some keys are one host's only (Ctrl+T turns the window's
// strip on, Ctrl+Enter leaves the page's screen).
enum class host_kind { window, web };

// Ctrl+F11 and Ctrl+F12: the program's clock slower and faster. Ctrl+Alt+F5
// or Ctrl+Shift+F5 (an X server takes Ctrl+Alt+F5 for its fifth console): a
// recording started or stopped. While the program is paused or takes a single
// step (`stepping`), Space and Right are a step; else they are the program's.
// F11 and Alt+Enter: fullscreen. F12 and Ctrl+F5: a screenshot. Pause, with
// any modifier: a pause. Window: Ctrl+T the strip of words beside the picture
// (no desktop takes it, and a letter with Ctrl gives the program no text).
// Page: Ctrl+Enter, which no program is given, moves the focus out of the
// screen to the page's controls, so that a keyboard is not trapped in it.
host_action host_action_of(key_press press, host_kind host, bool stepping);

// The program's key of that name (console/keys.h), or "" for one that comes
// as text or not at all.
std::string program_key_of(key_id key);

// The one action a host's key press stands for: a host key of the table,
// else the program's key of that name, else none.
key_action action_of(key_press press, host_kind host, bool stepping);

}  // namespace console::host_keys
