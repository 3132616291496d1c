// The picture as a streaming texture that the renderer scales.
#include <SDL.h>

#include <vector>

#include "window/picture_fit.h"
#include "window/presenter.h"

namespace console::window {
namespace {

class renderer_presenter final : public presenter {
 public:
  renderer_presenter(SDL_Renderer* renderer, SDL_Texture* texture)
      : renderer_(renderer), texture_(texture), argb_(picture_pixels, 0) {}
  ~renderer_presenter() override {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  renderer_presenter(const renderer_presenter&) = delete;
  renderer_presenter& operator=(const renderer_presenter&) = delete;

  bool show(const picture& pic, const picture_area& changed, bool whole) override {
    const picture_area area = whole ? picture_area::whole() : changed;
    if (!area.empty()) {
      convert_area(pic.indices(), area, colours_, argb_.data(), ega_width);
      const SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
      const auto first =
          static_cast<std::size_t>(area.top) * ega_width + static_cast<std::size_t>(area.left);
      SDL_UpdateTexture(texture_, &rect, &argb_[first], ega_width * 4);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const pixel_rect r = fit_picture(w, h);
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    return true;
  }

  const char* kind() const override { return "renderer"; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  const colour_table colours_ = argb_colours();
  std::vector<std::uint32_t> argb_;  // the texture's pixels
};

}  // namespace

std::unique_ptr<presenter> make_renderer_presenter(SDL_Renderer* renderer) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, ega_width, ega_height);
  if (!texture) {
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return std::make_unique<renderer_presenter>(renderer, texture);
}

}  // namespace console::window
