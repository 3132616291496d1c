// The picture scaled into the window's own pixels by the processor: where GL
// would itself be done by the processor, this costs a fraction of it, and a
// change is sent as the band of lines it touches.
#include <SDL.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "window/picture_fit.h"
#include "window/presenter.h"

namespace console::window {
namespace {

class surface_presenter final : public presenter {
 public:
  surface_presenter(SDL_Window* window, SDL_Surface* surface)
      : window_(window), surface_(surface) {}
  ~surface_presenter() override {
    if (band_) SDL_FreeSurface(band_);
    SDL_FreeSurface(surface_);
  }
  surface_presenter(const surface_presenter&) = delete;
  surface_presenter& operator=(const surface_presenter&) = delete;

  bool show(const picture& pic, const picture_area& changed, bool whole) override {
    SDL_Surface* window_pixels = SDL_GetWindowSurface(window_);
    if (!window_pixels) return false;
    if (window_pixels->format->format != surface_->format->format) {
      SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, ega_width, ega_height, 32,
                                                          window_pixels->format->format);
      if (!fresh) return false;
      SDL_FreeSurface(surface_);
      surface_ = fresh;
      whole = true;
    }
    if (window_pixels != shown_surface_ || window_pixels->w != shown_w_ ||
        window_pixels->h != shown_h_)
      whole = true;
    const picture_area area = whole ? picture_area::whole() : changed;
    if (area.empty()) return true;  // the same picture
    const int y0 = area.top, y1 = area.bottom;
    convert_area(pic.indices(), area, colours(), static_cast<Uint32*>(surface_->pixels),
                 static_cast<std::size_t>(surface_->pitch / 4));
    const pixel_rect r = fit_picture(window_pixels->w, window_pixels->h);
    if (r.w <= 0 || r.h <= 0) return true;
    if (whole) {
      SDL_FillRect(window_pixels, nullptr, SDL_MapRGB(window_pixels->format, 0, 0, 0));
      SDL_Rect dst{r.x, r.y, r.w, r.h};
      stretch(nullptr, window_pixels, &dst);
      SDL_UpdateWindowSurface(window_);
      shown_surface_ = window_pixels;
      shown_w_ = window_pixels->w;
      shown_h_ = window_pixels->h;
      return true;
    }
    // The smoothing makes a changed line show in the window's lines next to
    // it too: those of one picture line more on each side are sent, scaled
    // from one more again, so that they blend the same neighbours as in the
    // whole picture. The band is scaled aside and only its middle copied. Its
    // ends lie where a picture line starts exactly on a window line (every
    // line at 700 lines, every 7th at 750), so that it is scaled in the same
    // proportion and phase as the whole picture and looks the same (exactly
    // at whole-number scales; elsewhere SDL's fixed-point ratio of the band
    // may put a blend 2 of 255 off).
    const auto line = [&](int y) { return y * r.h / ega_height; };
    const int step = ega_height / std::gcd(ega_height, r.h);
    const int a = std::max(0, (y0 - 2) / step * step);
    const int b = std::min(ega_height, (y1 + 2 + step - 1) / step * step);
    const int ia = std::max(0, y0 - 1), ib = std::min(ega_height, y1 + 1);
    if (!band_ || band_->w != r.w || band_->h != r.h ||
        band_->format->format != window_pixels->format->format) {
      if (band_) SDL_FreeSurface(band_);
      band_ = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, window_pixels->format->format);
      if (!band_) return false;
      SDL_SetSurfaceBlendMode(band_, SDL_BLENDMODE_NONE);
    }
    SDL_Rect src{0, a, ega_width, b - a};
    SDL_Rect scaled{0, line(a), r.w, line(b) - line(a)};
    stretch(&src, band_, &scaled);
    SDL_Rect middle{0, line(ia), r.w, line(ib) - line(ia)};
    SDL_Rect dst{r.x, r.y + middle.y, r.w, middle.h};
    SDL_BlitSurface(band_, &middle, window_pixels, &dst);
    SDL_UpdateWindowSurfaceRects(window_, &dst, 1);
    return true;
  }

  void stretch(const SDL_Rect* src, SDL_Surface* to, SDL_Rect* dst) {
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    if (SDL_SoftStretchLinear(surface_, src, to, dst) != 0) SDL_BlitScaled(surface_, src, to, dst);
  }

  const char* kind() const override { return "surface"; }

 private:
  colour_table colours() const {
    colour_table t{};
    for (std::size_t c = 0; c < t.size(); ++c)
      t[c] =
          SDL_MapRGB(surface_->format, static_cast<Uint8>(palette_rgb[c] >> 16),
                     static_cast<Uint8>(palette_rgb[c] >> 8), static_cast<Uint8>(palette_rgb[c]));
    return t;
  }

  SDL_Window* window_;
  SDL_Surface* surface_;         // the picture's pixels in the window's format
  SDL_Surface* band_ = nullptr;  // where a band of changed lines is scaled
  // The window's pixels that the last frame went into, to send only changes.
  SDL_Surface* shown_surface_ = nullptr;
  int shown_w_ = 0, shown_h_ = 0;
};

}  // namespace

std::unique_ptr<presenter> make_surface_presenter(SDL_Window* window) {
  SDL_Surface* window_pixels = SDL_GetWindowSurface(window);
  SDL_Surface* surface = window_pixels
                             ? SDL_CreateRGBSurfaceWithFormat(0, ega_width, ega_height, 32,
                                                              window_pixels->format->format)
                             : nullptr;
  if (!surface)
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  return std::make_unique<surface_presenter>(window, surface);
}

}  // namespace console::window
