// The picture as a streaming texture that the renderer scales.
#include <SDL.h>

#include <vector>

#include "window/presenter.h"
#include "window/strip_drawing.h"

namespace console::window {
namespace {

// Keeps the picture twice, as ARGB pixels in memory and as a texture; show() brings the changed
// area of both up to date, then composes the whole window from textures. It owns the renderer and
// the textures made with it.
class renderer_presenter final : public presenter {
 public:
  renderer_presenter(SDL_Renderer* renderer, SDL_Texture* texture)
      : renderer_(renderer), texture_(texture), argb_(picture_pixels, 0) {}
  ~renderer_presenter() override {
    // Textures go before their renderer: SDL_DestroyRenderer frees those it still has, and
    // destroying them afterwards would use dead pointers.
    for (SDL_Texture* t : strip_textures_)
      if (t) SDL_DestroyTexture(t);
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  // A copy would destroy the same renderer and textures a second time.
  renderer_presenter(const renderer_presenter&) = delete;
  renderer_presenter& operator=(const renderer_presenter&) = delete;

  bool show(const picture& pic, const picture_area& changed, bool whole,
            const strip_view& strip) override {
    const picture_area area = whole ? picture_area::whole() : changed;
    // With nothing changed the upload is skipped, but the window is still drawn from what the
    // texture holds.
    if (!area.empty()) {
      convert_area(pic.indices(), area, colours_, argb_.data(), ega_width);
      const SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
      // The area's first pixel: left 8, top 2 gives 2 * 640 + 8 = 1288. From there SDL steps by
      // the full picture width, not the area's.
      const auto first =
          static_cast<std::size_t>(area.top) * ega_width + static_cast<std::size_t>(area.left);
      SDL_UpdateTexture(texture_, &rect, &argb_[first], ega_width * 4);
    }
    // SDL does not promise the last frame's pixels after a present, so each frame starts from
    // black, which also makes the bars.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const window_layout layout = lay_out(w, h, strip.strip, strip.fullscreen);
    const pixel_rect& r = layout.picture;
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    // Must come before box(i) is read below, which gives the areas of the layout stored here.
    if (strip_.update(layout, strip.text)) make_strip_textures();
    for (int i = 0; i < 3; ++i) {
      if (!strip_textures_[i]) continue;
      const pixel_rect& a = strip_.box(i).area;
      const SDL_Rect box{a.x, a.y, a.w, a.h};
      SDL_RenderCopy(renderer_, strip_textures_[i], nullptr, &box);
    }
    SDL_RenderPresent(renderer_);
    return true;
  }

  const char* kind() const override { return "renderer"; }

 private:
  // The strip's boxes as textures that the card scales as it scales the picture.
  void make_strip_textures() {
    for (int i = 0; i < 3; ++i) {
      SDL_Texture*& t = strip_textures_[i];
      if (t) SDL_DestroyTexture(t);
      // Cleared before either continue, so that an empty box or a failed texture leaves no
      // dangling pointer for show() or the destructor.
      t = nullptr;
      const box_image& img = strip_.image(i);
      if (img.w <= 0 || img.h <= 0) continue;
      t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.w,
                            img.h);
      if (!t) continue;  // the picture goes on without the strip
      std::vector<std::uint32_t> argb(img.index.size());
      for (std::size_t p = 0; p < argb.size(); ++p) argb[p] = colours_[img.index[p] & 15];
      SDL_UpdateTexture(t, nullptr, argb.data(), img.w * 4);
    }
  }

  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  const colour_table colours_ = argb_colours();
  std::vector<std::uint32_t> argb_;  // the texture's pixels
  strip_images strip_;
  SDL_Texture* strip_textures_[3] = {};
};

}  // namespace

std::unique_ptr<presenter> make_renderer_presenter(SDL_Renderer* renderer) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, ega_width, ega_height);
  if (!texture) {
    // The renderer is owned here from the call on, so it goes on failure too, and the caller must
    // not use it after nullptr.
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return std::make_unique<renderer_presenter>(renderer, texture);
}

}  // namespace console::window
