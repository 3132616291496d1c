// The picture scaled into the window's own pixels by the processor: where GL
// would itself be done by the processor, this costs a fraction of it.
//
// The scaling is bilinear and our own, so that any part of the window can be
// computed by itself and come out exactly as in the whole picture: every
// window pixel is a blend of the four picture pixels around its centre, by
// tables of the window's columns and lines made once for a size. A frame
// then costs only the window pixels whose blends read a changed picture
// pixel, and only those are sent to the X server.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "window/bilinear.h"
#include "window/presenter.h"
#include "window/strip_drawing.h"

namespace console::window {
namespace {

class surface_presenter final : public presenter {
 public:
  explicit surface_presenter(SDL_Window* window) : window_(window) {}
  ~surface_presenter() override {
    if (staging_) SDL_FreeSurface(staging_);
  }
  surface_presenter(const surface_presenter&) = delete;
  surface_presenter& operator=(const surface_presenter&) = delete;

  bool show(const picture& pic, const picture_area& changed, bool whole,
            const strip_view& strip) override {
    SDL_Surface* window_pixels = SDL_GetWindowSurface(window_);
    if (!window_pixels) return false;
    const window_layout layout =
        lay_out(window_pixels->w, window_pixels->h, strip.strip, strip.fullscreen);
    const pixel_rect& r = layout.picture;
    if (window_pixels != shown_surface_ || window_pixels->w != shown_w_ ||
        window_pixels->h != shown_h_ || window_pixels->format->format != shown_format_ ||
        layout != shown_layout_)
      whole = true;
    SDL_Surface* target = target_for(window_pixels);
    if (!target) return false;
    const bool strip_changed = strip_.update(layout, strip.text);
    if (!whole && changed.empty() && !strip_changed) return true;  // the same picture
    if (whole) {
      prepare(target, r);
      shown_layout_ = layout;
      draw_strip(target, nullptr);
    }
    if (r.w <= 0 || r.h <= 0) return whole ? finish_whole(window_pixels, target) : true;
    if (whole) {
      spans_.assign(ega_height, {0, ega_width});
      scale(pic, target, r, picture_area::whole(), false);
      remember(pic);
      return finish_whole(window_pixels, target);
    }
    // The changed area may span things far apart (the figure below, the
    // line pointer above): each band of changed lines goes by itself.
    std::vector<SDL_Rect> sent;
    if (strip_changed) {
      draw_strip(target, &sent);
      for (SDL_Rect a : sent)
        if (target != window_pixels) SDL_BlitSurface(target, &a, window_pixels, &a);
    }
    for (const picture_area& band : bands(pic, changed)) {
      SDL_Rect dst = scale(pic, target, r, band, true);
      if (dst.w <= 0 || dst.h <= 0) continue;
      sent.push_back(dst);
      if (target != window_pixels) SDL_BlitSurface(target, &sent.back(), window_pixels, &dst);
    }
    remember(pic);
    if (!sent.empty())
      SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
    return true;
  }

  const char* kind() const override { return "surface"; }

 private:
  // The window's pixels where they are 32 bits each, else a surface of
  // 32 bits beside them that is copied over.
  SDL_Surface* target_for(SDL_Surface* window_pixels) {
    if (window_pixels->format->BytesPerPixel == 4) return window_pixels;
    if (!staging_ || staging_->w != window_pixels->w || staging_->h != window_pixels->h) {
      if (staging_) SDL_FreeSurface(staging_);
      staging_ = SDL_CreateRGBSurfaceWithFormat(0, window_pixels->w, window_pixels->h, 32,
                                                SDL_PIXELFORMAT_ARGB8888);
      if (staging_) SDL_SetSurfaceBlendMode(staging_, SDL_BLENDMODE_NONE);
    }
    return staging_;
  }

  // A new size or format: black bars, the tables, the colours.
  void prepare(SDL_Surface* target, const pixel_rect& r) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (r.w != table_w_ || r.h != table_h_) {
      const auto column_taps = bilinear::taps(r.w, ega_width);
      columns_ = bilinear::columns(column_taps);
      column_reach_ = bilinear::reach(column_taps, ega_width);
      lines_ = bilinear::taps(r.h, ega_height);
      line_reach_ = bilinear::reach(lines_, ega_height);
      table_w_ = r.w;
      table_h_ = r.h;
    }
    const SDL_PixelFormat* f = target->format;
    const bilinear::palette_channels rgb = bilinear::channels_of(palette_rgb);
    layout_ = {f->Rshift, f->Gshift, f->Bshift, f->Amask};
    packed_ = bilinear::pack(rgb, layout_);
    for (std::size_t c = 0; c < solid_.size(); ++c)
      solid_[c] = layout_.alpha | static_cast<Uint32>(rgb[c][0]) << layout_.red_shift |
                  static_cast<Uint32>(rgb[c][1]) << layout_.green_shift |
                  static_cast<Uint32>(rgb[c][2]) << layout_.blue_shift;
  }

  // The strip's boxes, black where their text is not, each image scaled into
  // its box as the picture is (bilinear); the areas drawn go to `sent`.
  void draw_strip(SDL_Surface* target, std::vector<SDL_Rect>* sent) {
    for (int i = 0; i < 3; ++i) {
      const pixel_rect& a = strip_.box(i).area;
      SDL_Rect area{a.x, a.y, a.w, a.h};
      if (strip_.box(i).empty()) continue;
      SDL_FillRect(target, &area, solid_[0]);
      const box_image& img = strip_.image(i);
      SDL_Surface* text =
          SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, target->format->format);
      if (text) {
        for (int y = 0; y < img.h; ++y) {
          auto* row =
              reinterpret_cast<Uint32*>(static_cast<Uint8*>(text->pixels) + y * text->pitch);
          for (int x = 0; x < img.w; ++x) row[x] = solid_[img.at(x, y) & 15];
        }
        SDL_SoftStretchLinear(text, nullptr, target, &area);
        SDL_FreeSurface(text);
      }
      if (sent) sent->push_back(area);
    }
  }

  bool finish_whole(SDL_Surface* window_pixels, SDL_Surface* target) {
    if (target != window_pixels) SDL_BlitSurface(target, nullptr, window_pixels, nullptr);
    SDL_UpdateWindowSurface(window_);
    shown_surface_ = window_pixels;
    shown_w_ = window_pixels->w;
    shown_h_ = window_pixels->h;
    shown_format_ = window_pixels->format->format;
    return true;
  }

  // The picture as this presenter last showed it, to tell the bands of a
  // change apart: the changed columns of each line (spans_) taken over.
  void remember(const picture& pic) {
    shown_.resize(picture_pixels);
    for (std::size_t y = 0; y < spans_.size(); ++y) {
      const auto [left, right] = spans_[y];
      if (left >= right) continue;
      const auto at = y * ega_width + static_cast<std::size_t>(left);
      std::copy_n(pic.indices().begin() + static_cast<std::ptrdiff_t>(at), right - left,
                  shown_.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }

  // The changed area as bands of lines that changed, each with the columns
  // that changed in it; lines a blend apart stay in one band.
  // Each line's changed columns go to spans_.
  std::vector<picture_area> bands(const picture& pic, const picture_area& area) {
    std::vector<picture_area> out;
    spans_.assign(ega_height, {0, 0});
    for (int y = area.top; y < area.bottom; ++y) {
      const std::uint8_t* now = pic.indices().data() + static_cast<std::size_t>(y) * ega_width;
      const std::uint8_t* was = shown_.data() + static_cast<std::size_t>(y) * ega_width;
      const auto [left, right] = changed_columns(now, was, area.left, area.right);
      if (left >= right) continue;
      spans_[static_cast<std::size_t>(y)] = {left, right};
      if (!out.empty() && y - out.back().bottom <= 2) {
        picture_area& b = out.back();
        b = {std::min(b.left, left), b.top, std::max(b.right, right), y + 1};
      } else {
        out.push_back({left, y, right, y + 1});
      }
    }
    return out;
  }

  // Picture line `line` blended across the window columns that read its
  // changed pixels or those of the lines beside it (every window line that
  // reads it reads one of those), into one of two rows taken in turn: the
  // window lines go down, so the two lines one reads are never in one row.
  // Each picture line is read by several window lines (four at twice the
  // height), so it is blended across once a band.
  const bilinear::row& blended(const picture& pic, int line) {
    const auto slot = static_cast<std::size_t>(line & 1);
    bilinear::row& row = across_[slot];
    if (across_line_[slot] == line) return row;
    across_line_[slot] = line;
    row.resize(columns_.size());
    int from = ega_width, to = 0;
    for (int l = std::max(line - 1, 0); l <= std::min(line + 1, ega_height - 1); ++l) {
      const auto& s = spans_[static_cast<std::size_t>(l)];
      if (s.first >= s.second) continue;
      from = std::min(from, s.first);
      to = std::max(to, s.second);
    }
    if (from >= to) return row;
    const auto [x0, x1] = column_reach_.reading(from, to);
    bilinear::across(pic.indices().data() + static_cast<std::size_t>(line) * ega_width, columns_,
                     packed_, x0, x1, row);
    return row;
  }

  // The window pixels that read picture area `from` in the fitted picture
  // `r`, computed into `target`; where they are, in the window. With
  // `changed_only`, a window line none of whose picture lines changed keeps
  // what it has, and in the others only the columns that read a changed
  // pixel are computed.
  SDL_Rect scale(const picture& pic, SDL_Surface* target, const pixel_rect& r,
                 const picture_area& from, bool changed_only) {
    const auto [x0, x1] = column_reach_.reading(from.left, from.right);
    const auto [y0, y1] = line_reach_.reading(from.top, from.bottom);
    if (x0 >= x1 || y0 >= y1) return {};
    across_line_ = {-1, -1};
    for (int y = y0; y < y1; ++y) {
      const bilinear::tap& ty = lines_[static_cast<std::size_t>(y)];
      const int line0 = ty.first, line1 = ty.weight ? ty.first + 1 : ty.first;
      // Only the window pixels that read a changed pixel of these lines.
      const auto& s0 = spans_[static_cast<std::size_t>(line0)];
      const auto& s1 = spans_[static_cast<std::size_t>(line1)];
      const bool e0 = s0.first >= s0.second, e1 = s1.first >= s1.second;
      if (e0 && e1) continue;
      const int changed_left = e0 ? s1.first : e1 ? s0.first : std::min(s0.first, s1.first);
      const int changed_right = e0 ? s1.second : e1 ? s0.second : std::max(s0.second, s1.second);
      const auto [row_x0, row_x1] =
          changed_only ? column_reach_.reading(changed_left, changed_right) : std::pair{x0, x1};
      const bilinear::row& top = blended(pic, line0);
      const bilinear::row& bottom = blended(pic, line1);
      auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                            (r.y + y) * target->pitch) +
                  r.x;
      bilinear::down(top, bottom, ty.weight, row_x0, row_x1, layout_, out);
    }
    return {r.x + x0, r.y + y0, x1 - x0, y1 - y0};
  }

  SDL_Window* window_;
  std::vector<std::uint8_t> shown_;
  std::vector<std::pair<int, int>> spans_;  // per picture line: its changed columns
  SDL_Surface* staging_ = nullptr;          // only for windows of other than 32 bits a pixel
  bilinear::columns columns_;
  bilinear::reach column_reach_, line_reach_;
  std::vector<bilinear::tap> lines_;
  std::array<bilinear::row, 2> across_;     // two picture lines blended across
  std::array<int, 2> across_line_{-1, -1};  // which, for this band
  int table_w_ = 0, table_h_ = 0;
  bilinear::pixel_layout layout_;
  bilinear::packed_palette packed_{};  // the 16 colours' channels for blending
  std::array<Uint32, 16> solid_{};     // the 16 colours as window pixels
  // The window's pixels that the last whole frame went into, to send only
  // changes while they stay.
  SDL_Surface* shown_surface_ = nullptr;
  int shown_w_ = 0, shown_h_ = 0;
  window_layout shown_layout_;  // where the picture and the strip went then
  strip_images strip_;
  Uint32 shown_format_ = 0;
};

}  // namespace

std::unique_ptr<presenter> make_surface_presenter(SDL_Window* window) {
  if (!SDL_GetWindowSurface(window))
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  return std::make_unique<surface_presenter>(window);
}

}  // namespace console::window
