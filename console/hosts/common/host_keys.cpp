/*
 * Decides what a key press means. host_action_of searches the table of host keys from the top, and
 * action_of turns to the program's named keys only when no row fits. A host key therefore hides
 * the program's key: Ctrl+Enter leaves the screen on the page but reaches the program as Enter in
 * the window. Nothing is kept between calls; the caller passes in whether steps are on.
 */
#include "common/host_keys.h"

#include <array>

#include "console/keys.h"

namespace console::host_keys {
namespace {

// A row: the key, the modifiers it needs and those it must not have, what it
// does, and where. The first row that fits wins, so that a key with
// modifiers comes before the same key alone.
enum class where { both, window, web };
// A modifier in neither needs nor refuses is ignored, so Shift+F11 is fullscreen just as F11 is.
struct row {
  key_id key;
  unsigned needs, refuses;
  host_action action;
  where host = where::both;
  bool only_stepping = false;
};

using enum host_action;
// clang-format off
constexpr std::array<row, 13> table = {{
    {key_id::f11, ctrl, 0, slower},
    {key_id::f12, ctrl, 0, faster},
    {key_id::f5, ctrl | alt, 0, record},
    {key_id::f5, ctrl | shift, 0, record},
    {key_id::letter_t, ctrl, alt, strip, where::window},
    {key_id::enter, ctrl, alt, leave_screen, where::web},
    {key_id::space, 0, 0, step, where::both, true},
    {key_id::right, 0, 0, step, where::both, true},
    {key_id::f11, 0, 0, fullscreen},
    {key_id::enter, alt, 0, fullscreen},
    {key_id::f12, 0, 0, screenshot},
    {key_id::f5, ctrl, 0, screenshot},
    {key_id::pause, 0, 0, pause},
}};
// clang-format on

bool fits(const row& r, key_press p, host_kind host, bool stepping) {
  // All needed bits must be there: Ctrl+F5 has 2 of the 3 that ctrl | alt makes, so it passes over
  // both record rows and ends at screenshot.
  if (r.key != p.key || (p.modifiers & r.needs) != r.needs || (p.modifiers & r.refuses) != 0)
    return false;
  if (r.only_stepping && !stepping) return false;
  // For a row of one host, both comparisons must agree: a web row fits when neither side is the
  // window.
  return r.host == where::both || (r.host == where::window) == (host == host_kind::window);
}

struct named {
  key_id key;
  const std::string* name;
};

// Holds addresses, not copies, of the names; program_key_of copies the one it finds. F11, F12,
// Pause, Space and letter_t are not listed, so they give an empty name.
const std::array<named, 24>& program_keys() {
  // clang-format off
  static const std::array<named, 24> keys = {{
      {key_id::f1, &keys::f1}, {key_id::f2, &keys::f2}, {key_id::f3, &keys::f3},
      {key_id::f4, &keys::f4}, {key_id::f5, &keys::f5}, {key_id::f6, &keys::f6},
      {key_id::f7, &keys::f7}, {key_id::f8, &keys::f8}, {key_id::f9, &keys::f9},
      {key_id::f10, &keys::f10},
      {key_id::up, &keys::up}, {key_id::down, &keys::down}, {key_id::left, &keys::left},
      {key_id::right, &keys::right}, {key_id::pgup, &keys::pgup}, {key_id::pgdn, &keys::pgdn},
      {key_id::home, &keys::home}, {key_id::end, &keys::end}, {key_id::ins, &keys::ins},
      {key_id::del, &keys::del}, {key_id::backspace, &keys::backspace}, {key_id::tab, &keys::tab},
      {key_id::enter, &keys::enter}, {key_id::esc, &keys::esc},
  }};
  // clang-format on
  return keys;
}

}  // namespace

bool is_teaching_control(host_action a) {
  return a == step || a == slower || a == faster || a == record;
}

host_action host_action_of(key_press press, host_kind host, bool stepping) {
  for (const row& r : table)
    if (fits(r, press, host, stepping)) return r.action;
  return none;
}

std::string program_key_of(key_id key) {
  for (const named& k : program_keys())
    if (k.key == key) return *k.name;
  return {};
}

key_action action_of(key_press press, host_kind host, bool stepping) {
  // The host's table is asked first; otherwise F5 with Ctrl would go to the program as plain F5.
  if (const host_action a = host_action_of(press, host, stepping); a != none) return {a, {}};
  if (std::string key = program_key_of(press.key); !key.empty()) return {program_key, key};
  return {};
}

}  // namespace console::host_keys
