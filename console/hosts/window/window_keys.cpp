/*
 * Turns SDL key events and text input into the terms of the hosts' shared key code. A key press is
 * looked up in fixed tables, paired with its modifiers and handed to host_keys::action_of, which
 * decides what it means. Typed characters take a separate path, from UTF-8 through code points to
 * code page 437 bytes. Nothing is kept between calls except the constant tables.
 */
#include "window/window_keys.h"

#include <array>
#include <string_view>

#include "console/cp437.h"

namespace console::window {
namespace {

using host_keys::key_id;

struct mapped_key {
  SDL_Keycode sym;
  key_id key;
};

// The size must match the rows: one row short would leave a zeroed entry, whose sym is
// SDLK_UNKNOWN and would match unrecognised keys.
const std::array<mapped_key, 30>& keys_by_code() {
  // clang-format off
  static const std::array<mapped_key, 30> table = {{
      {SDLK_F1, key_id::f1}, {SDLK_F2, key_id::f2}, {SDLK_F3, key_id::f3}, {SDLK_F4, key_id::f4},
      {SDLK_F5, key_id::f5}, {SDLK_F6, key_id::f6}, {SDLK_F7, key_id::f7}, {SDLK_F8, key_id::f8},
      {SDLK_F9, key_id::f9}, {SDLK_F10, key_id::f10}, {SDLK_F11, key_id::f11}, {SDLK_F12, key_id::f12},
      {SDLK_UP, key_id::up}, {SDLK_DOWN, key_id::down}, {SDLK_LEFT, key_id::left}, {SDLK_RIGHT, key_id::right},
      {SDLK_PAGEUP, key_id::pgup}, {SDLK_PAGEDOWN, key_id::pgdn}, {SDLK_HOME, key_id::home}, {SDLK_END, key_id::end},
      {SDLK_INSERT, key_id::ins}, {SDLK_DELETE, key_id::del}, {SDLK_BACKSPACE, key_id::backspace},
      {SDLK_TAB, key_id::tab}, {SDLK_RETURN, key_id::enter}, {SDLK_KP_ENTER, key_id::enter},
      {SDLK_ESCAPE, key_id::esc}, {SDLK_SPACE, key_id::space}, {SDLK_PAUSE, key_id::pause},
      {SDLK_t, key_id::letter_t},
  }};
  // clang-format on
  return table;
}

// The keypad's second meaning, when Num Lock is off (with it on, its digits
// arrive as text).
const std::array<mapped_key, 10>& keypad_keys() {
  // clang-format off
  static const std::array<mapped_key, 10> table = {{
      {SDLK_KP_8, key_id::up}, {SDLK_KP_2, key_id::down}, {SDLK_KP_4, key_id::left}, {SDLK_KP_6, key_id::right},
      {SDLK_KP_9, key_id::pgup}, {SDLK_KP_3, key_id::pgdn}, {SDLK_KP_7, key_id::home}, {SDLK_KP_1, key_id::end},
      {SDLK_KP_0, key_id::ins}, {SDLK_KP_PERIOD, key_id::del},
  }};
  // clang-format on
  return table;
}

// SDL's masks cover both sides, so left or right Ctrl alone sets ctrl; Num Lock and Caps Lock are
// left out.
unsigned modifiers_of(SDL_Keymod mod) {
  unsigned m = 0;
  if (mod & KMOD_ALT) m |= host_keys::alt;
  if (mod & KMOD_CTRL) m |= host_keys::ctrl;
  if (mod & KMOD_SHIFT) m |= host_keys::shift;
  if (mod & KMOD_GUI) m |= host_keys::meta;
  return m;
}

}  // namespace

host_keys::key_press key_press_of(SDL_Keycode sym, SDL_Keymod mod) {
  for (const auto& k : keys_by_code())
    if (k.sym == sym) return {k.key, modifiers_of(mod)};
  // With Num Lock off, SDLK_KP_8 gives up; with it on, it falls through to other. Keypad Enter is
  // in the first table, so it works either way.
  if (!(mod & KMOD_NUM))
    for (const auto& k : keypad_keys())
      if (k.sym == sym) return {k.key, modifiers_of(mod)};
  return {key_id::other, modifiers_of(mod)};
}

key_action translate_key(SDL_Keycode sym, SDL_Keymod mod, bool stepping) {
  return host_keys::action_of(key_press_of(sym, mod), host_keys::host_kind::window, stepping);
}

std::vector<std::uint8_t> text_input_keys(const char* utf8) {
  std::vector<std::uint8_t> out;
  std::string_view text = utf8 ? utf8 : "";
  // Ends only if next_utf8 shortens text on each call, even when it yields no code point.
  while (!text.empty()) {
    const auto cp = next_utf8(text);
    if (!cp || *cp < 32 || *cp == 127) continue;
    // For example, the bytes C3 A9 decode to U+00E9 and add the single byte 0x82.
    if (const auto b = unicode_to_cp437(*cp)) out.push_back(*b);
  }
  return out;
}

}  // namespace console::window
