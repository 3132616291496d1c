// The key convention: what console::poll_key returns.
//
// An empty text when no key waits; one code page 437 character for an
// ordinary key; for an extended key two characters, 0 and the scan code.
// F1 to F10 never carry a text of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console::keys {

inline std::string extended(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

// clang-format off
enum scan : int {
  scan_f1 = 59, scan_f2 = 60, scan_f3 = 61, scan_f4 = 62, scan_f5 = 63,
  scan_f6 = 64, scan_f7 = 65, scan_f8 = 66, scan_f9 = 67, scan_f10 = 68,
  scan_home = 71, scan_up = 72, scan_pgup = 73, scan_left = 75, scan_right = 77,
  scan_end = 79, scan_down = 80, scan_pgdn = 81, scan_ins = 82, scan_del = 83,
};
// clang-format on

inline const std::string enter = "\r";
inline const std::string esc = "\x1b";
inline const std::string backspace = "\b";
inline const std::string tab = "\t";
inline const std::string f1 = extended(scan_f1), f2 = extended(scan_f2), f3 = extended(scan_f3),
                         f4 = extended(scan_f4), f5 = extended(scan_f5), f6 = extended(scan_f6),
                         f7 = extended(scan_f7), f8 = extended(scan_f8), f9 = extended(scan_f9),
                         f10 = extended(scan_f10);
inline const std::string up = extended(scan_up), down = extended(scan_down),
                         left = extended(scan_left), right = extended(scan_right),
                         pgup = extended(scan_pgup), pgdn = extended(scan_pgdn),
                         home = extended(scan_home), end = extended(scan_end),
                         ins = extended(scan_ins), del = extended(scan_del);

inline bool is_extended(std::string_view key) { return key.size() == 2 && key[0] == '\0'; }

// F1..F10 for n = 1..10.
inline std::string function_key(int n) { return extended(scan_f1 + n - 1); }

// The key for a name of a key script ("F2", "Enter", "PgDn", ...), or nothing.
std::optional<std::string> from_name(std::string_view name);

// A readable name for a key, for scripts and failure messages.
std::string name_of(std::string_view key);

}  // namespace console::keys
