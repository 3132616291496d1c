// The window's key table: the teaching controls and the single step take the
// keys they extend (F11, F12, Ctrl+F5) only with their modifiers, and Space
// and Right are the program's while it runs.
#include "window/window_keys.h"

#include <gtest/gtest.h>

#include "console/keys.h"

namespace {

using kind = console::window::key_action::kind;

struct key_row {
  SDL_Keycode sym;
  Uint16 mod;
  bool paused;
  kind what;
};

TEST(window_keys, teaching_controls_and_steps_beside_the_keys_they_extend) {
  const key_row rows[] = {
      {SDLK_F11, KMOD_LCTRL, false, kind::slower},
      {SDLK_F11, KMOD_NONE, false, kind::fullscreen},
      {SDLK_F12, KMOD_RCTRL, false, kind::faster},
      {SDLK_F12, KMOD_NONE, false, kind::screenshot},
      {SDLK_F5, KMOD_LCTRL | KMOD_LALT, false, kind::record},
      {SDLK_F5, KMOD_RCTRL | KMOD_LSHIFT, false, kind::record},
      {SDLK_F5, KMOD_LSHIFT, false, kind::program_key},
      {SDLK_F5, KMOD_LCTRL, false, kind::screenshot},
      {SDLK_F5, KMOD_NONE, false, kind::program_key},
      {SDLK_F12, KMOD_LCTRL, true, kind::faster},  // also while paused
      {SDLK_SPACE, KMOD_NONE, true, kind::step},
      {SDLK_RIGHT, KMOD_NONE, true, kind::step},
      {SDLK_SPACE, KMOD_NONE, false, kind::none},  // its text is the program's
      {SDLK_RIGHT, KMOD_NONE, false, kind::program_key},
      {SDLK_LEFT, KMOD_NONE, true, kind::program_key},  // (dropped while paused)
  };
  for (const key_row& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << SDL_GetKeyName(r.sym) << " mod " << r.mod << " paused " << r.paused);
    EXPECT_EQ(r.what,
              console::window::translate_key(r.sym, static_cast<SDL_Keymod>(r.mod), r.paused).what);
  }
  EXPECT_EQ(console::keys::right, console::window::translate_key(SDLK_RIGHT, KMOD_NONE, false).key);
}

}  // namespace
