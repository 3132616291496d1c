// Which way to draw: through the graphics card where there is one. Where GL
// is itself done by the processor (a virtual X server, a machine without a
// graphics driver), every frame through it wakes a dozen threads: there the
// picture is scaled into the window's own pixels instead. Merely trying GL
// loads its driver and its threads (tens of MiB, a hundred milliseconds) for
// good, so GL is tried only where a graphics card can be reached: a render
// node of the kernel's, and on X a server that hands it out (DRI3 or DRI2).
// A renderer asked for by name (SDL_RENDER_DRIVER) is used as asked.
#include "window/presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <filesystem>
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
  constexpr unsigned int gl_renderer = 0x1F01;
  const unsigned char* renderer = get_string(gl_renderer);
  const std::string r = renderer ? reinterpret_cast<const char*>(renderer) : "";
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (r.find(soft) != std::string::npos) return true;
  return false;
}

bool render_node_exists() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Through the X library SDL has loaded, so that the program links no X.
bool x_server_has(Display* display, const char* extension) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return false;
  using query_fn = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<query_fn>(dlsym(xlib, "XQueryExtension"));
  int opcode = 0, event = 0, error = 0;
  const bool has = query && query(display, extension, &opcode, &event, &error);
  dlclose(xlib);
  return has;
}
#endif

bool graphics_card_reachable(SDL_Window* window) {
  if (!render_node_exists()) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return x_server_has(info.info.x11.display, "DRI3") ||
           x_server_has(info.info.x11.display, "DRI2");
#else
  (void)window;
#endif
  return true;
}

}  // namespace

std::unique_ptr<presenter> make_presenter(SDL_Window* window) {
  const bool asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* renderer =
      asked || graphics_card_reachable(window) ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer) {
    SDL_RendererInfo info{};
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
