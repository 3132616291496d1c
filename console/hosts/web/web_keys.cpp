#include "web/web_keys.h"

#include <array>

#include "console/cp437.h"
#include "console/keys.h"

namespace console::web {
namespace {

struct named_key {
  std::string_view name;
  const std::string* key;
};

// KeyboardEvent.key names of the keys the programs know.
const std::array<named_key, 25>& named_keys() {
  static const std::array<named_key, 25> table = {{
      {"F1", &keys::f1},
      {"F2", &keys::f2},
      {"F3", &keys::f3},
      {"F4", &keys::f4},
      {"F5", &keys::f5},
      {"F6", &keys::f6},
      {"F7", &keys::f7},
      {"F8", &keys::f8},
      {"F9", &keys::f9},
      {"F10", &keys::f10},
      {"ArrowUp", &keys::up},
      {"ArrowDown", &keys::down},
      {"ArrowLeft", &keys::left},
      {"ArrowRight", &keys::right},
      {"PageUp", &keys::pgup},
      {"PageDown", &keys::pgdn},
      {"Home", &keys::home},
      {"End", &keys::end},
      {"Insert", &keys::ins},
      {"Delete", &keys::del},
      {"Backspace", &keys::backspace},
      {"Tab", &keys::tab},
      {"Enter", &keys::enter},
      {"Escape", &keys::esc},
      {"Esc", &keys::esc},
  }};
  return table;
}

// Alt+1 .. Alt+0 by the key's place, which does not change with the layout
// or with Shift.
std::string digit_stand_in(std::string_view code) {
  if (code.size() != 6 || code.substr(0, 5) != "Digit") return {};
  const char d = code[5];
  if (d < '0' || d > '9') return {};
  return keys::function_key(d == '0' ? 10 : d - '0');
}

}  // namespace

key_action translate_key(std::string_view key, std::string_view code, key_modifiers mods) {
  using kind = key_action::kind;
  const bool altgr = mods.ctrl && mods.alt;
  if (mods.ctrl && !mods.alt && key == "Enter") return {kind::leave_screen, {}};
  if (key == "F11" || (mods.alt && key == "Enter")) return {kind::fullscreen, {}};
  if (key == "F12" || (mods.ctrl && key == "F5")) return {kind::screenshot, {}};
  if (key == "Pause") return {kind::pause, {}};
  if (mods.meta) return {};
  if (mods.alt && !mods.ctrl) {
    if (std::string f = digit_stand_in(code); !f.empty()) return {kind::program_key, f};
  }
  if ((mods.ctrl || mods.alt) && !altgr) return {};
  for (const auto& k : named_keys())
    if (k.name == key) return {kind::program_key, *k.key};
  // A character: exactly one code point, printable, that the code page has.
  std::string_view text = key;
  const auto cp = next_utf8(text);
  if (!cp || !text.empty() || *cp < 32 || *cp == 127) return {};
  if (const auto b = unicode_to_cp437(*cp))
    return {kind::program_key, std::string(1, static_cast<char>(*b))};
  return {};
}

}  // namespace console::web
