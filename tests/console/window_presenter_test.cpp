// The surface presenter computes and sends only the window pixels whose
// blends read a changed picture pixel: the window must then hold exactly what
// a whole redraw of the same picture gives, at a size where every picture line
// starts on a window line and at one where only every 7th does (and never a
// column does, 933 or 1000 wide for 640). The same holds for the strip of
// words under the picture when only its text changes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "console/picture.h"
#include "window/bilinear.h"
#include "window/presenter.h"

namespace {

struct sdl_video {
  sdl_video() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ok = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  ~sdl_video() { SDL_Quit(); }
  bool ok = false;
};

std::vector<std::uint32_t> window_pixels(SDL_Window* w) {
  SDL_Surface* s = SDL_GetWindowSurface(w);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out[static_cast<std::size_t>(y * s->w)],
                static_cast<const char*>(s->pixels) + y * s->pitch,
                static_cast<std::size_t>(s->w) * 4);
  return out;
}

// A picture of stripes, so that scaling blends different colours everywhere.
console::screen_model striped() {
  console::screen_model s;
  s.mode = console::screen_mode::graphics;
  s.ega = std::make_unique<console::ega_memory>();
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) s.ega->set_pixel(x, y, (x / 3 + y / 2) % 16);
  return s;
}

// The largest difference in any colour channel of any pixel.
int largest_difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16})
      most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 255) -
                                     static_cast<int>((b[i] >> shift) & 255)));
  return most;
}

TEST(surface_presenter, a_changed_band_looks_as_the_whole_picture_redrawn) {
  sdl_video video;
  ASSERT_TRUE(video.ok) << SDL_GetError();
  using console::window::strip_view;
  struct case_ {
    int h;
    strip_view before, after;
  };
  const strip_view with_words{true, false, {"Rad 5: INPUT G", "", false}};
  const strip_view other_words{
      true, false, {"Processorn l\xC3\xA4ser G i minnet: 100", "paus", false}};
  const case_ table[] = {
      {700, {}, {}}, {750, {}, {}}, {768, with_words, other_words}, {800, with_words, with_words}};
  for (const auto& [h, before_strip, after_strip] : table) {
    SCOPED_TRACE(testing::Message() << h << " lines, strip " << before_strip.strip);
    const int w = h * 4 / 3;
    SDL_Window* banded = SDL_CreateWindow("banded", 0, 0, w, h, 0);
    SDL_Window* whole = SDL_CreateWindow("whole", 0, 0, w, h, 0);
    ASSERT_TRUE(banded && whole) << SDL_GetError();
    {
      auto p = console::window::make_surface_presenter(banded);
      auto q = console::window::make_surface_presenter(whole);
      console::screen_model s = striped();
      console::picture pic;
      ASSERT_TRUE(p->show(pic, pic.draw(s, true), true, before_strip));
      const auto before = window_pixels(banded);
      // Two changes far apart: a band each.
      for (int y = 100; y < 112; ++y)
        for (int x = 200; x < 260; ++x) s.ega->set_pixel(x, y, 15);
      for (int x = 500; x < 520; ++x) s.ega->set_pixel(x, 300, 4);
      ++s.generation;
      const console::picture_area changed = pic.draw(s, true);
      ASSERT_EQ((console::picture_area{200, 100, 520, 301}), changed);
      ASSERT_TRUE(p->show(pic, changed, false, after_strip));
      ASSERT_TRUE(q->show(pic, console::picture_area::whole(), true, after_strip));
      const auto after = window_pixels(banded);
      EXPECT_EQ(0, largest_difference(after, window_pixels(whole)));
      EXPECT_GT(largest_difference(after, before), 100);  // the change did reach the window
      // A frame after that one: the presenter tells its bands from the
      // picture it showed last, which must hold the change before.
      for (int y = 104; y < 108; ++y)
        for (int x = 230; x < 240; ++x) s.ega->set_pixel(x, y, 2);
      s.ega->set_pixel(505, 300, 1);
      ++s.generation;
      const console::picture_area next = pic.draw(s, true);
      ASSERT_TRUE(p->show(pic, next, false, after_strip));
      ASSERT_TRUE(q->show(pic, console::picture_area::whole(), true, after_strip));
      EXPECT_EQ(0, largest_difference(window_pixels(banded), window_pixels(whole)));
    }
    SDL_DestroyWindow(banded);
    SDL_DestroyWindow(whole);
  }
}

// The whole window against each pixel's blend computed the plain way, channel
// by channel from the four picture pixels around its centre: the pixels the
// window has always shown, at the start size and at two others.
TEST(surface_presenter, every_window_pixel_is_the_rounded_blend_of_the_four_around_it) {
  sdl_video video;
  ASSERT_TRUE(video.ok) << SDL_GetError();
  for (const auto& [w, h] : {std::pair{933, 700}, std::pair{800, 600}, std::pair{1280, 960}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    SDL_Window* window = SDL_CreateWindow("whole", 0, 0, w, h, 0);
    ASSERT_TRUE(window) << SDL_GetError();
    {
      auto p = console::window::make_surface_presenter(window);
      console::screen_model s = striped();
      console::picture pic;
      ASSERT_TRUE(p->show(pic, pic.draw(s, true), true, {}));
      const SDL_PixelFormat* f = SDL_GetWindowSurface(window)->format;
      const auto got = window_pixels(window);
      const auto columns = console::window::bilinear::taps(w, 640);
      const auto lines = console::window::bilinear::taps(h, 350);
      const auto channel = [](std::uint8_t index, int shift) {
        return static_cast<int>(console::palette_rgb[index & 15u] >> shift & 255);
      };
      int wrong = 0;
      for (int y = 0; y < h && wrong < 10; ++y) {
        const auto& ty = lines[static_cast<std::size_t>(y)];
        const std::uint8_t* l0 = pic.indices().data() + ty.first * 640;
        const std::uint8_t* l1 = l0 + (ty.weight ? 640 : 0);
        for (int x = 0; x < w && wrong < 10; ++x) {
          const auto& tx = columns[static_cast<std::size_t>(x)];
          const int x1 = tx.weight ? tx.first + 1 : tx.first;
          std::uint32_t want = f->Amask;
          for (const auto& [from, to] :
               {std::pair{16, f->Rshift}, std::pair{8, f->Gshift}, std::pair{0, f->Bshift}}) {
            const int top =
                channel(l0[tx.first], from) * (256 - tx.weight) + channel(l0[x1], from) * tx.weight;
            const int bottom =
                channel(l1[tx.first], from) * (256 - tx.weight) + channel(l1[x1], from) * tx.weight;
            want |= static_cast<std::uint32_t>(
                        (top * (256 - ty.weight) + bottom * ty.weight + 32768) >> 16)
                    << to;
          }
          const std::uint32_t have = got[static_cast<std::size_t>(y * w + x)];
          if (have != want) {
            ++wrong;
            ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << have << " for " << want;
          }
        }
      }
      EXPECT_EQ(0, wrong);
    }
    SDL_DestroyWindow(window);
  }
}

}  // namespace
