/*
 * Turns one keydown, given as the browser's two names for it and the modifiers held, into a host
 * action, a key for the program or nothing. translate_key looks the name up in a fixed table, then
 * tries the meanings in turn: host key, Alt with a digit, named key, single character. The first
 * that fits wins, so the order of the tests decides what a combination means. Nothing is kept
 * between calls.
 */
#include "web/web_keys.h"

#include <array>
#include <string>

#include "console/cp437.h"
#include "console/keys.h"

namespace console::web {
namespace {

using host_keys::key_id;

struct named_key {
  std::string_view name;
  key_id key;
};

// KeyboardEvent.key names of the keys of the hosts' table.
constexpr std::array<named_key, 29> named_keys = {{
    {"F1", key_id::f1},
    {"F2", key_id::f2},
    {"F3", key_id::f3},
    {"F4", key_id::f4},
    {"F5", key_id::f5},
    {"F6", key_id::f6},
    {"F7", key_id::f7},
    {"F8", key_id::f8},
    {"F9", key_id::f9},
    {"F10", key_id::f10},
    {"F11", key_id::f11},
    {"F12", key_id::f12},
    {"ArrowUp", key_id::up},
    {"ArrowDown", key_id::down},
    {"ArrowLeft", key_id::left},
    {"ArrowRight", key_id::right},
    {"PageUp", key_id::pgup},
    {"PageDown", key_id::pgdn},
    {"Home", key_id::home},
    {"End", key_id::end},
    {"Insert", key_id::ins},
    {"Delete", key_id::del},
    {"Backspace", key_id::backspace},
    {"Tab", key_id::tab},
    {"Enter", key_id::enter},
    {"Escape", key_id::esc},
    {"Esc", key_id::esc},
    {" ", key_id::space},
    {"Pause", key_id::pause},
}};

key_id key_id_of(std::string_view key) {
  for (const auto& k : named_keys)
    if (k.name == key) return k.key;
  // Letters end here too; translate_key then goes by their text.
  return key_id::other;
}

// Alt+1 .. Alt+0 by the key's place, which does not change with the layout
// or with Shift.
std::string digit_stand_in(std::string_view code) {
  if (code.size() != 6 || code.substr(0, 5) != "Digit") return {};
  const char d = code[5];
  if (d < '0' || d > '9') return {};
  // "Digit1" gives 1 and "Digit9" gives 9, but "Digit0" has to give 10, not 0.
  return keys::function_key(d == '0' ? 10 : d - '0');
}

}  // namespace

key_action translate_key(std::string_view key, std::string_view code, key_modifiers mods,
                         bool stepping) {
  using kind = key_action::kind;
  const unsigned modifiers = (mods.alt ? host_keys::alt : 0) | (mods.ctrl ? host_keys::ctrl : 0) |
                             (mods.shift ? host_keys::shift : 0) |
                             (mods.meta ? host_keys::meta : 0);
  const host_keys::key_press press{key_id_of(key), modifiers};
  if (const kind a = host_keys::host_action_of(press, host_keys::host_kind::web, stepping);
      a != kind::none)
    return {a, {}};
  if (mods.meta) return {};
  if (mods.alt && !mods.ctrl) {
    if (std::string f = digit_stand_in(code); !f.empty()) return {kind::program_key, f};
  }
  const bool altgr = mods.ctrl && mods.alt;
  // Ctrl or Alt alone stops here, after the digits had their turn; both together go on as AltGr.
  if ((mods.ctrl || mods.alt) && !altgr) return {};
  if (std::string named = host_keys::program_key_of(press.key); !named.empty())
    return {kind::program_key, named};
  // A character: exactly one code point, printable, that the code page has.
  std::string_view text = key;
  // What is left in text tells a character from a name: "Shift" leaves "hift" and so gives
  // nothing.
  const auto cp = next_utf8(text);
  if (!cp || !text.empty() || *cp < 32 || *cp == 127) return {};
  if (const auto b = unicode_to_cp437(*cp))
    return {kind::program_key, std::string(1, static_cast<char>(*b))};
  return {};
}

}  // namespace console::web
