// Which way to draw: through the graphics card where there is one. Where GL
// is itself done by the processor (a virtual X server, a machine without a
// graphics driver), every frame through it wakes a dozen threads: there the
// picture is scaled into the window's own pixels instead. A renderer asked for
// by name (SDL_RENDER_DRIVER) is used as asked.
#include "window/presenter.h"

#include <SDL.h>

#include <string>

namespace console::window {
namespace {

bool gl_done_by_processor(const SDL_RendererInfo& info) {
  const std::string name = info.name ? info.name : "";
  if (name == "software") return true;
  if (name.rfind("opengl", 0) != 0) return false;
  using get_string_fn = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<get_string_fn>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* renderer = get_string(kGlRenderer);
  const std::string r = renderer ? reinterpret_cast<const char*>(renderer) : "";
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (r.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

std::unique_ptr<presenter> make_presenter(SDL_Window* window) {
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0)) {
    SDL_RendererInfo info{};
    const bool asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (asked || !gl_done_by_processor(info))) {
      if (auto p = make_renderer_presenter(renderer)) return p;
    } else {
      SDL_DestroyRenderer(renderer);
    }
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return make_surface_presenter(window);
}

}  // namespace console::window
