// Where the 640 × 350 picture goes in a window: always shown 4:3, as the
// monitors it was made for showed it, as large as fits and centred (black
// bars fill the rest). Pure arithmetic, so that it can be checked by a table.
#pragma once

namespace console::window {

struct pixel_rect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const pixel_rect&, const pixel_rect&) = default;
};

struct pixel_size {
  int w = 0, h = 0;
  friend bool operator==(const pixel_size&, const pixel_size&) = default;
};

// Picture lines and their 4:3 width, rounded to the nearest pixel: 700 lines
// are shown 933 wide.
constexpr int width_for_height(int h) { return (h * 8 + 3) / 6; }
constexpr int height_for_width(int w) { return (w * 6 + 4) / 8; }

// The 4:3 picture inside a drawable area of w × h.
constexpr pixel_rect fit_picture(int w, int h) {
  if (w <= 0 || h <= 0) return {};
  pixel_rect r;
  if (width_for_height(h) <= w) {
    r.h = h;
    r.w = width_for_height(h);
  } else {
    r.w = w;
    r.h = height_for_width(w);
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

// The window's first size on a desktop area of w × h: the picture's 350 lines
// scaled by the largest whole number that fits with room for a title bar
// (`decoration_h`), shown 4:3; a desktop too small even for 350 lines gets the
// largest 4:3 picture that fits.
constexpr pixel_size start_size(int desktop_w, int desktop_h, int decoration_h = 40) {
  constexpr int lines = 350;
  const int room_h = desktop_h - decoration_h;
  int k = 0;
  while (lines * (k + 1) <= room_h && width_for_height(lines * (k + 1)) <= desktop_w) ++k;
  if (k > 0) return {width_for_height(lines * k), lines * k};
  const pixel_rect r = fit_picture(desktop_w, room_h > 0 ? room_h : desktop_h);
  return {r.w, r.h};
}

}  // namespace console::window
