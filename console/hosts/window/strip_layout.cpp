#include "window/strip_layout.h"

#include <algorithm>

namespace console::window {
namespace {

constexpr int font_w = 8, font_h = 14;

// `lines` of the picture's own scale, in screen lines under a picture of
// `picture_h`, rounded.
constexpr int scaled(int lines, int picture_h) {
  return (lines * picture_h + picture_lines / 2) / picture_lines;
}

int rounded(double v) { return static_cast<int>(v + 0.5); }

// The tallest picture whose strip still fits under it in h lines.
int picture_h_with_strip(int h) {
  int ph = h * picture_lines / (picture_lines + strip_source_lines);
  while (ph + 1 + strip_height(ph + 1) <= h) ++ph;
  while (ph > 0 && ph + strip_height(ph) > h) --ph;
  return ph;
}

window_layout strip_below(int w, int h) {
  window_layout l;
  pixel_rect p = fit_picture(w, picture_h_with_strip(h));
  if (p.w <= 0 || p.h <= 0) return l;
  p.y = (h - p.h - strip_height(p.h)) / 2;
  l.picture = p;
  l.below.columns = 80;
  l.below.rows = strip_rows;
  l.below.area = {p.x, p.y + p.h + scaled(strip_gap_lines, p.h), p.w,
                  scaled(strip_rows * font_h, p.h)};
  l.below.narration = l.below.state = true;
  return l;
}

// The text boxes in the bars beside a picture that fills the height: the
// picture's own letter size where enough columns fit, smaller where not, and
// none where even the font's own size would not fit them.
bool boxes_beside(int h, const pixel_rect& p, text_box& left, text_box& right) {
  const int bar = p.x;  // the right one is as wide or a pixel wider
  const int margin = std::max(4, bar / 20);
  const double room = bar - 2 * margin;
  const double picture_sx = p.w / 640.0, picture_sy = p.h / double(picture_lines);
  const double sx = std::min(picture_sx, room / (bar_columns_at_least * font_w));
  if (sx < 1) return false;
  const double sy = sx * picture_sy / picture_sx;  // the letters keep the picture's shape
  // A hair over, so that a width the scale was made for gives its columns.
  const int columns = static_cast<int>(room / (font_w * sx) + 1e-9);
  const int rows = static_cast<int>((h - 2 * margin) / (font_h * sy) + 1e-9);
  if (rows < 1) return false;
  const int area_w = rounded(columns * font_w * sx), area_h = rounded(rows * font_h * sy);
  left = {{margin, margin, area_w, area_h}, columns, rows, true, false};
  right = {{p.x + p.w + margin, margin, area_w, area_h}, columns, rows, false, true};
  return true;
}

// One line for the host's state in the bar under a picture that fills the
// width (a screen narrower than 4:3), where there is room for one.
text_box box_under(int h, const pixel_rect& p) {
  constexpr int margin = 2;
  const int bar = h - p.y - p.h;
  const double picture_sx = p.w / 640.0, picture_sy = p.h / double(picture_lines);
  const double sy = std::min(picture_sy, double(bar - 2 * margin) / font_h);
  if (sy < 1) return {};
  const double sx = sy * picture_sx / picture_sy;
  const int columns = static_cast<int>(p.w / (font_w * sx));
  return {{p.x, p.y + p.h + margin, rounded(columns * font_w * sx), rounded(font_h * sy)},
          columns,
          1,
          false,
          true};
}

}  // namespace

window_layout lay_out(int w, int h, bool strip, bool fullscreen) {
  if (strip && !fullscreen) return strip_below(w, h);
  window_layout l;
  l.picture = fit_picture(w, h);
  if (!fullscreen || l.picture.w <= 0) return l;
  text_box left, right;
  const bool beside = boxes_beside(h, l.picture, left, right);
  if (strip) {
    if (!beside) return strip_below(w, h);
    l.left = left;
    l.right = right;
  } else {
    l.right = beside ? right : text_box{};
    if (!beside) l.below = box_under(h, l.picture);
  }
  return l;
}

pixel_size start_size_with_strip(int desktop_w, int desktop_h, bool strip, int decoration_h) {
  if (!strip) return start_size(desktop_w, desktop_h, decoration_h);
  const int room_h = desktop_h - decoration_h;
  const auto fits = [&](int k) {
    const int ph = picture_lines * k;
    return ph + strip_height(ph) <= room_h && width_for_height(ph) <= desktop_w;
  };
  int k = 0;
  while (fits(k + 1)) ++k;
  if (k > 0) {
    const int ph = picture_lines * k;
    return {width_for_height(ph), ph + strip_height(ph)};
  }
  const pixel_rect p = strip_below(desktop_w, room_h > 0 ? room_h : desktop_h).picture;
  return {p.w, p.h + strip_height(p.h)};
}

pixel_size size_after_strip_toggle(int w, int h, bool strip_now_on) {
  if (strip_now_on) return {w, h + strip_height(fit_picture(w, h).h)};
  const pixel_rect p = strip_below(w, h).picture;
  // A picture that the height held keeps exactly its height; one that the
  // width held keeps it whatever the height.
  const bool held_by_height = width_for_height(p.h + 1) <= w;
  return {w, held_by_height ? p.h : h - strip_height(p.h)};
}

}  // namespace console::window
