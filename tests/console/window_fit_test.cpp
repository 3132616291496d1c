// The window's arithmetic and key meanings, without a window: the 4:3 fit, the
// start size, SDL keys to the key convention, text input to code page 437.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "window/picture_fit.h"
#include "window/window_keys.h"

namespace console::window {
void PrintTo(const pixel_rect& r, std::ostream* os) {
  *os << r.w << " x " << r.h << " at " << r.x << "," << r.y;
}
void PrintTo(const pixel_size& s, std::ostream* os) { *os << s.w << " x " << s.h; }
}  // namespace console::window

namespace {

using namespace console::window;

TEST(window_fit, the_picture_is_4_to_3_as_large_as_fits_and_centred) {
  struct case_ {
    int w, h;
    pixel_rect want;
  };
  // clang-format off
  const case_ table[] = {
      {933, 700, {0, 0, 933, 700}},      // the start size: no bars
      {640, 480, {0, 0, 640, 480}},
      {1280, 1024, {0, 32, 1280, 960}},  // a 5:4 screen: bars above and below
      {1920, 1080, {240, 0, 1440, 1080}},  // 16:9: bars left and right
      {640, 350, {86, 0, 467, 350}},     // the picture's own size is too flat for 4:3
      {1000, 700, {33, 0, 933, 700}},
      {101, 1000, {0, 462, 101, 76}},
      {0, 480, {0, 0, 0, 0}},
  };
  // clang-format on
  for (const auto& c : table) EXPECT_EQ(c.want, fit_picture(c.w, c.h)) << c.w << " x " << c.h;
}

TEST(window_fit, the_start_size_scales_350_lines_by_a_whole_number_where_it_fits) {
  struct case_ {
    int w, h;
    pixel_size want;
  };
  // clang-format off
  const case_ table[] = {
      {1280, 1024, {933, 700}},   // 700 lines, shown 933 wide
      {1920, 1080, {933, 700}},   // 1050 lines would leave no room for a title bar
      {2560, 1440, {1867, 1400}},  // 1400 lines and 40 for the title bar: just fits
      {3840, 2160, {2800, 2100}},
      {800, 600, {467, 350}},
      {1280, 740, {933, 700}},
      {1280, 739, {467, 350}},
      {400, 300, {347, 260}},     // smaller than 350 lines: the largest 4:3 that fits
  };
  // clang-format on
  for (const auto& c : table) EXPECT_EQ(c.want, start_size(c.w, c.h)) << c.w << " x " << c.h;
}

TEST(window_keys, keys_become_the_key_convention_and_the_windows_own_keys_stay_out) {
  using kind = key_action::kind;
  struct case_ {
    SDL_Keycode sym;
    SDL_Keymod mod;
    kind what;
    std::string key;
  };
  // clang-format off
  const case_ table[] = {
      {SDLK_F1, KMOD_NONE, kind::program_key, console::keys::f1},
      {SDLK_F5, KMOD_NONE, kind::program_key, console::keys::f5},
      {SDLK_F10, KMOD_NONE, kind::program_key, console::keys::f10},
      {SDLK_UP, KMOD_NONE, kind::program_key, console::keys::up},
      {SDLK_PAGEDOWN, KMOD_NONE, kind::program_key, console::keys::pgdn},
      {SDLK_DELETE, KMOD_NONE, kind::program_key, console::keys::del},
      {SDLK_RETURN, KMOD_NONE, kind::program_key, console::keys::enter},
      {SDLK_KP_ENTER, KMOD_NONE, kind::program_key, console::keys::enter},
      {SDLK_ESCAPE, KMOD_NONE, kind::program_key, console::keys::esc},
      {SDLK_BACKSPACE, KMOD_NONE, kind::program_key, console::keys::backspace},
      {SDLK_KP_8, KMOD_NONE, kind::program_key, console::keys::up},  // Num Lock off
      {SDLK_KP_8, KMOD_NUM, kind::none, ""},                          // its digit comes as text
      {SDLK_a, KMOD_NONE, kind::none, ""},                            // letters come as text
      {SDLK_F11, KMOD_NONE, kind::fullscreen, ""},
      {SDLK_RETURN, KMOD_LALT, kind::fullscreen, ""},
      {SDLK_F12, KMOD_NONE, kind::screenshot, ""},
      {SDLK_F5, KMOD_LCTRL, kind::screenshot, ""},
      {SDLK_PAUSE, KMOD_NONE, kind::pause, ""},
      {SDLK_PAUSE, KMOD_RALT, kind::pause, ""},
      {SDLK_t, KMOD_LCTRL, kind::strip, ""},   // the strip of words on and off
      {SDLK_t, KMOD_RCTRL, kind::strip, ""},
      {SDLK_t, KMOD_NONE, kind::none, ""},     // a t is text for the program
  };
  // clang-format on
  for (const auto& c : table) {
    const key_action a = translate_key(c.sym, c.mod);
    EXPECT_EQ(c.what, a.what) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    EXPECT_EQ(c.key, a.key) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
  }
}

TEST(window_keys, text_input_becomes_code_page_437_and_drops_what_it_lacks) {
  EXPECT_EQ((std::vector<std::uint8_t>{134, 132, 148, 143, 142, 153}), text_input_keys("åäöÅÄÖ"));
  EXPECT_EQ((std::vector<std::uint8_t>{'a', 130, ' '}),
            text_input_keys("a€é "));  // no euro sign in 437
  EXPECT_TRUE(text_input_keys("\x7f\t").empty());
  EXPECT_TRUE(text_input_keys("\xC3").empty());  // cut-off UTF-8
}

}  // namespace
