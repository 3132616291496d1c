/*
 * Translates between key names and key strings through one shared table. The two directions are
 * not full inverses: from_name knows only the table's names and Space, matched exactly, while
 * name_of also makes up labels for keys outside the table.
 */
#include "console/keys.h"

#include <array>
#include <utility>

#include "console/cp437.h"

namespace console::keys {
namespace {

struct named_key {
  std::string_view name;
  std::string key;
};

const std::array<named_key, 24>& names() {
  // clang-format off
  static const std::array<named_key, 24> table = {{
      {"F1", f1}, {"F2", f2}, {"F3", f3}, {"F4", f4}, {"F5", f5},
      {"F6", f6}, {"F7", f7}, {"F8", f8}, {"F9", f9}, {"F10", f10},
      {"Up", up}, {"Down", down}, {"Left", left}, {"Right", right},
      {"PgUp", pgup}, {"PgDn", pgdn}, {"Home", home}, {"End", end},
      {"Ins", ins}, {"Del", del}, {"Enter", enter}, {"Esc", esc},
      {"Backspace", backspace}, {"Tab", tab},
  }};
  // clang-format on
  return table;
}

}  // namespace

std::optional<std::string> from_name(std::string_view name) {
  for (const auto& k : names())
    if (k.name == name) return k.key;
  // name_of gives this key back as a quoted space, not as Space.
  if (name == "Space") return std::string(" ");
  return std::nullopt;
}

std::string name_of(std::string_view key) {
  // The table is searched first, so a key listed there never shows as a scan or code label.
  for (const auto& k : names())
    if (k.key == key) return std::string(k.name);
  if (is_extended(key)) return "scan" + std::to_string(static_cast<unsigned char>(key[1]));
  if (key.size() == 1) {
    const auto b = static_cast<unsigned char>(key[0]);
    if (b < 32) return "code" + std::to_string(b);
    return "\"" + cp437_to_utf8(key) + "\"";
  }
  return "<none>";
}

}  // namespace console::keys
