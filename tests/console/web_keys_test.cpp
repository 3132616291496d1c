// What the page's keydowns mean: the browser's key names, the Alt+digit
// stand-ins for the F-keys, the page's own keys, and keys left to the browser.
#include "web/web_keys.h"

#include <gtest/gtest.h>

#include "console/keys.h"

namespace {

using console::web::key_action;
using console::web::key_modifiers;
using console::web::translate_key;
using kind = key_action::kind;

struct key_case {
  const char* key;
  const char* code;
  key_modifiers mods;
  key_action want;
};

constexpr key_modifiers none{}, alt{true, false, false, false}, ctrl{false, true, false, false},
    shift{false, false, true, false}, meta{false, false, false, true},
    alt_shift{true, false, true, false}, altgr{true, true, false, false};

key_action program(const std::string& k) { return {kind::program_key, k}; }

TEST(web_keys, a_table_of_keydowns) {
  namespace k = console::keys;
  const key_case cases[] = {
      {"F1", "F1", none, program(k::f1)},
      {"F10", "F10", none, program(k::f10)},
      {"F5", "F5", none, program(k::f5)},
      {"1", "Digit1", alt, program(k::f1)},
      {"0", "Digit0", alt, program(k::f10)},
      {"\"", "Digit2", alt_shift, program(k::f2)},
      {"ArrowUp", "ArrowUp", none, program(k::up)},
      {"ArrowLeft", "Numpad4", none, program(k::left)},
      {"PageDown", "PageDown", none, program(k::pgdn)},
      {"Delete", "Delete", none, program(k::del)},
      {"Backspace", "Backspace", none, program(k::backspace)},
      {"Escape", "Escape", none, program(k::esc)},
      {"Enter", "NumpadEnter", none, program(k::enter)},
      {"a", "KeyA", none, program("a")},
      {"A", "KeyA", shift, program("A")},
      {"\xC3\xA5", "BracketLeft", none, program("\x86")},  // å
      {"\xC3\x96", "Semicolon", shift, program("\x99")},   // Ö
      {"@", "Digit2", altgr, program("@")},
      {" ", "Space", none, program(" ")},
      {"F11", "F11", none, {kind::fullscreen, {}}},
      {"Enter", "Enter", alt, {kind::fullscreen, {}}},
      {"F12", "F12", none, {kind::screenshot, {}}},
      {"F5", "F5", ctrl, {kind::screenshot, {}}},
      {"Pause", "Pause", none, {kind::pause, {}}},
      {"Enter", "Enter", ctrl, {kind::leave_screen, {}}},
      {"Enter", "NumpadEnter", ctrl, {kind::leave_screen, {}}},
      // The browser's: shortcuts, lone modifiers, a dead key, what code page 437 lacks.
      {"c", "KeyC", ctrl, {}},
      {"r", "KeyR", meta, {}},
      {"a", "KeyA", alt, {}},
      {"Shift", "ShiftLeft", shift, {}},
      {"Dead", "BracketRight", none, {}},
      {"\xE2\x82\xAC", "KeyE", altgr, {}},  // €
      {"Unidentified", "", none, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.code);
    EXPECT_EQ(c.want, translate_key(c.key, c.code, c.mods));
  }
}

// The teaching controls and the single step as in the window, beside the
// keys they extend; Space and Right are a step only while paused or stepping.
TEST(web_keys, teaching_controls_and_steps_beside_the_keys_they_extend) {
  struct step_case {
    key_case key;
    bool stepping;
  };
  constexpr key_modifiers ctrl_alt{true, true, false, false}, ctrl_shift{false, true, true, false};
  const step_case cases[] = {
      {{"F11", "F11", ctrl, {kind::slower, {}}}, false},
      {{"F12", "F12", ctrl, {kind::faster, {}}}, false},
      {{"F12", "F12", ctrl, {kind::faster, {}}}, true},
      {{"F5", "F5", ctrl_alt, {kind::record, {}}}, false},
      {{"F5", "F5", ctrl_shift, {kind::record, {}}}, false},
      {{" ", "Space", none, {kind::step, {}}}, true},
      {{"ArrowRight", "ArrowRight", none, {kind::step, {}}}, true},
      {{" ", "Space", none, program(" ")}, false},
      {{"ArrowRight", "ArrowRight", none, program(console::keys::right)}, false},
      {{"ArrowLeft", "ArrowLeft", none, program(console::keys::left)}, true},
      {{"t", "KeyT", ctrl, {}}, false},  // the window's strip; the browser's here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key.key) + " / " + c.key.code + (c.stepping ? " stepping" : ""));
    EXPECT_EQ(c.key.want, translate_key(c.key.key, c.key.code, c.key.mods, c.stepping));
  }
}

}  // namespace
