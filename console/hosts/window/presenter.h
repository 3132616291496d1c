// How the window host gets the picture onto the screen: one small interface
// with two ways behind it. The renderer sends the changed area of the picture
// to the graphics card as part of a texture and lets the card scale; the
// surface scales the picture into the window's own pixels in the processor,
// computing and sending only the window pixels that a change reaches. Both
// take the picture (console/picture.h) and the area a frame changed, and
// the strip of words beside it (strip_layout.h), drawn only when it changes.
#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <memory>

#include "console/picture.h"
#include "window/strip_text.h"

namespace console::window {

// What the window shows beside the picture: whether the strip is on, whether
// the window is fullscreen (which decides where the strip goes), its words.
struct strip_view {
  bool strip = false, fullscreen = false;
  strip_lines text;
  friend bool operator==(const strip_view&, const strip_view&) = default;
};

class presenter {
 public:
  virtual ~presenter() = default;
  // Shows `pic` in the window, fitted 4:3 where the layout puts it
  // (strip_layout.h), and `strip` around it. `changed` is the area that
  // differs from the picture this presenter showed last; `whole` asks for
  // everything (the window was exposed, resized or switched). False when the
  // window took nothing: the caller keeps the change for next time.
  virtual bool show(const picture& pic, const picture_area& changed, bool whole,
                    const strip_view& strip) = 0;
  // "renderer" or "surface", for the window's benchmark and tests.
  virtual const char* kind() const = 0;
};

// The way to draw in `window` (which outlives it). Throws std::runtime_error
// when neither works.
std::unique_ptr<presenter> make_presenter(SDL_Window* window);

// The two ways, for make_presenter and the tests: the renderer takes
// ownership of `renderer`; nullptr when its texture cannot be made.
std::unique_ptr<presenter> make_renderer_presenter(SDL_Renderer* renderer);
// Throws std::runtime_error when the window has no pixels to draw into.
std::unique_ptr<presenter> make_surface_presenter(SDL_Window* window);

}  // namespace console::window
