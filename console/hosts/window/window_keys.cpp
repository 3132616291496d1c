#include "window/window_keys.h"

#include <array>
#include <string_view>

#include "console/cp437.h"
#include "console/keys.h"

namespace console::window {
namespace {

struct mapped_key {
  SDL_Keycode sym;
  const std::string* key;
};

const std::array<mapped_key, 22>& program_keys() {
  // clang-format off
  static const std::array<mapped_key, 22> table = {{
      {SDLK_F1, &keys::f1}, {SDLK_F2, &keys::f2}, {SDLK_F3, &keys::f3}, {SDLK_F4, &keys::f4},
      {SDLK_F5, &keys::f5}, {SDLK_F6, &keys::f6}, {SDLK_F7, &keys::f7}, {SDLK_F8, &keys::f8},
      {SDLK_F9, &keys::f9}, {SDLK_F10, &keys::f10},
      {SDLK_UP, &keys::up}, {SDLK_DOWN, &keys::down}, {SDLK_LEFT, &keys::left}, {SDLK_RIGHT, &keys::right},
      {SDLK_PAGEUP, &keys::pgup}, {SDLK_PAGEDOWN, &keys::pgdn}, {SDLK_HOME, &keys::home}, {SDLK_END, &keys::end},
      {SDLK_INSERT, &keys::ins}, {SDLK_DELETE, &keys::del}, {SDLK_BACKSPACE, &keys::backspace},
      {SDLK_TAB, &keys::tab},
  }};
  // clang-format on
  return table;
}

// The keypad's second meaning, when Num Lock is off (with it on, its digits
// arrive as text).
const std::array<mapped_key, 10>& keypad_keys() {
  // clang-format off
  static const std::array<mapped_key, 10> table = {{
      {SDLK_KP_8, &keys::up}, {SDLK_KP_2, &keys::down}, {SDLK_KP_4, &keys::left}, {SDLK_KP_6, &keys::right},
      {SDLK_KP_9, &keys::pgup}, {SDLK_KP_3, &keys::pgdn}, {SDLK_KP_7, &keys::home}, {SDLK_KP_1, &keys::end},
      {SDLK_KP_0, &keys::ins}, {SDLK_KP_PERIOD, &keys::del},
  }};
  // clang-format on
  return table;
}

}  // namespace

key_action translate_key(SDL_Keycode sym, SDL_Keymod mod, bool paused) {
  using kind = key_action::kind;
  const bool alt = (mod & KMOD_ALT) != 0, ctrl = (mod & KMOD_CTRL) != 0;
  // Before F11, F12 and Ctrl+F5, which they extend.
  if (ctrl && sym == SDLK_F11) return {kind::slower, {}};
  if (ctrl && sym == SDLK_F12) return {kind::faster, {}};
  // An X server (and many a desktop) takes Ctrl+Alt+F5 for switching to the
  // fifth console before any window sees it: Ctrl+Shift+F5 does the same.
  const bool shift = (mod & KMOD_SHIFT) != 0;
  if (ctrl && (alt || shift) && sym == SDLK_F5) return {kind::record, {}};
  if (ctrl && !alt && sym == SDLK_t) return {kind::strip, {}};
  if (paused && (sym == SDLK_SPACE || sym == SDLK_RIGHT)) return {kind::step, {}};
  if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))
    return {kind::fullscreen, {}};
  if (sym == SDLK_F12 || (ctrl && sym == SDLK_F5)) return {kind::screenshot, {}};
  if (sym == SDLK_PAUSE) return {kind::pause, {}};
  if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) return {kind::program_key, keys::enter};
  if (sym == SDLK_ESCAPE) return {kind::program_key, keys::esc};
  for (const auto& k : program_keys())
    if (k.sym == sym) return {kind::program_key, *k.key};
  if (!(mod & KMOD_NUM))
    for (const auto& k : keypad_keys())
      if (k.sym == sym) return {kind::program_key, *k.key};
  return {};
}

std::vector<std::uint8_t> text_input_keys(const char* utf8) {
  std::vector<std::uint8_t> out;
  std::string_view text = utf8 ? utf8 : "";
  while (!text.empty()) {
    const auto cp = next_utf8(text);
    if (!cp || *cp < 32 || *cp == 127) continue;
    if (const auto b = unicode_to_cp437(*cp)) out.push_back(*b);
  }
  return out;
}

}  // namespace console::window
