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

#include "window/presenter.h"
#include "window/strip_drawing.h"

namespace console::window {
namespace {

// Where one window column (or line) takes its colour from: the picture
// column (line) left of (above) its centre, and the weight 0..256 of the
// next one.
struct tap {
  int first = 0;
  int weight = 0;
};

// Centres map to centres: window pixel i of n shows picture position
// (i + 0.5) * size / n - 0.5, held inside the picture at its edges.
std::vector<tap> taps(int n, int size) {
  std::vector<tap> t(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // In 1/256ths of a picture pixel, exactly: ((2i + 1) * size - n) / (2n).
    const long long pos = ((2LL * i + 1) * size - n) * 256 / (2LL * n);
    tap& k = t[static_cast<std::size_t>(i)];
    if (pos <= 0) {
      k = {0, 0};
    } else if (pos >= 256LL * (size - 1)) {
      k = {size - 1, 0};
    } else {
      k.first = static_cast<int>(pos / 256);
      k.weight = static_cast<int>(pos % 256);
    }
  }
  return t;
}

// The window pixels [lo, hi) of a row of taps that read picture pixels
// [from, to): a tap reads its first pixel and, with a weight, the next. Taps
// go up with the window pixels, so both ends are found by halving.
std::pair<int, int> reading(const std::vector<tap>& t, int from, int to) {
  const auto lo = std::partition_point(
      t.begin(), t.end(), [&](const tap& k) { return (k.weight ? k.first + 1 : k.first) < from; });
  const auto hi = std::partition_point(lo, t.end(), [&](const tap& k) { return k.first < to; });
  return {static_cast<int>(lo - t.begin()), static_cast<int>(hi - t.begin())};
}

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
      remember(pic, picture_area::whole());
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
    remember(pic, changed);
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
      columns_ = taps(r.w, ega_width);
      lines_ = taps(r.h, ega_height);
      table_w_ = r.w;
      table_h_ = r.h;
    }
    const SDL_PixelFormat* f = target->format;
    for (std::size_t c = 0; c < rgb_.size(); ++c)
      rgb_[c] = {static_cast<int>((palette_rgb[c] >> 16) & 255),
                 static_cast<int>((palette_rgb[c] >> 8) & 255),
                 static_cast<int>(palette_rgb[c] & 255)};
    shifts_ = {f->Rshift, f->Gshift, f->Bshift};
    alpha_ = f->Amask;
    for (std::size_t c = 0; c < solid_.size(); ++c) {
      solid_[c] = pixel(rgb_[c][0], rgb_[c][1], rgb_[c][2]);
      red_blue_[c] = static_cast<std::uint64_t>(rgb_[c][0]) | static_cast<std::uint64_t>(rgb_[c][2])
                                                                  << 32;
      green_[c] = static_cast<std::uint64_t>(rgb_[c][1]);
    }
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

  Uint32 pixel(int r, int g, int b) const {
    return alpha_ | static_cast<Uint32>(r) << shifts_[0] | static_cast<Uint32>(g) << shifts_[1] |
           static_cast<Uint32>(b) << shifts_[2];
  }

  // The picture as this presenter last showed it, to tell the bands of a
  // change apart.
  void remember(const picture& pic, const picture_area& area) {
    shown_.resize(picture_pixels);
    for (int y = area.top; y < area.bottom; ++y) {
      const auto at = static_cast<std::size_t>(y) * ega_width + static_cast<std::size_t>(area.left);
      std::copy_n(pic.indices().begin() + static_cast<std::ptrdiff_t>(at), area.right - area.left,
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

  // One picture line blended across the window's columns, before the
  // blend between lines: each picture line is read by several window lines
  // (four at twice the height), so it is blended across once a band.
  struct across {
    std::uint64_t red_blue = 0, green = 0;
    int solid = -1;  // the colour of both picture pixels when they are one
  };

  // Picture line `line` blended across the window columns that read its
  // changed pixels or those of the lines beside it (every window line that
  // reads it reads one of those), into one of two rows taken in turn: the
  // window lines go down, so the two lines one reads are never in one row.
  const std::vector<across>& blended(const picture& pic, int line) {
    const auto slot = static_cast<std::size_t>(line & 1);
    std::vector<across>& row = across_[slot];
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
    const auto [x0, x1] = reading(columns_, from, to);
    const std::uint8_t* in = pic.indices().data() + static_cast<std::size_t>(line) * ega_width;
    for (int x = x0; x < x1; ++x) {
      const tap& tx = columns_[static_cast<std::size_t>(x)];
      const auto a = static_cast<std::size_t>(in[tx.first] & 15);
      const auto b = static_cast<std::size_t>(in[tx.weight ? tx.first + 1 : tx.first] & 15);
      const std::uint64_t wl = static_cast<std::uint64_t>(256 - tx.weight),
                          wr = static_cast<std::uint64_t>(tx.weight);
      // Red and blue side by side in one word, each with 32 bits to itself,
      // green beside them: the same sums as channel by channel.
      row[static_cast<std::size_t>(x)] = {red_blue_[a] * wl + red_blue_[b] * wr,
                                          green_[a] * wl + green_[b] * wr,
                                          a == b ? static_cast<int>(a) : -1};
    }
    return row;
  }

  // The window pixels that read picture area `from` in the fitted picture
  // `r`, computed into `target`; where they are, in the window. With
  // `changed_only`, a window line none of whose picture lines changed keeps
  // what it has, and in the others only the columns that read a changed
  // pixel are computed.
  SDL_Rect scale(const picture& pic, SDL_Surface* target, const pixel_rect& r,
                 const picture_area& from, bool changed_only) {
    const auto [x0, x1] = reading(columns_, from.left, from.right);
    const auto [y0, y1] = reading(lines_, from.top, from.bottom);
    if (x0 >= x1 || y0 >= y1) return {};
    across_line_ = {-1, -1};
    for (int y = y0; y < y1; ++y) {
      const tap& ty = lines_[static_cast<std::size_t>(y)];
      const int line0 = ty.first, line1 = ty.weight ? ty.first + 1 : ty.first;
      // Only the window pixels that read a changed pixel of these lines.
      const auto& s0 = spans_[static_cast<std::size_t>(line0)];
      const auto& s1 = spans_[static_cast<std::size_t>(line1)];
      const bool e0 = s0.first >= s0.second, e1 = s1.first >= s1.second;
      if (e0 && e1) continue;
      const int changed_left = e0 ? s1.first : e1 ? s0.first : std::min(s0.first, s1.first);
      const int changed_right = e0 ? s1.second : e1 ? s0.second : std::max(s0.second, s1.second);
      const auto [row_x0, row_x1] =
          changed_only ? reading(columns_, changed_left, changed_right) : std::pair{x0, x1};
      const std::vector<across>& top = blended(pic, line0);
      const std::vector<across>& bottom = blended(pic, line1);
      auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                            (r.y + y) * target->pitch) +
                  r.x;
      const std::uint64_t wt = static_cast<std::uint64_t>(256 - ty.weight),
                          wb = static_cast<std::uint64_t>(ty.weight);
      constexpr std::uint64_t half = std::uint64_t{1} << 15 | std::uint64_t{1} << 47;
      for (int x = row_x0; x < row_x1; ++x) {
        const across& t = top[static_cast<std::size_t>(x)];
        const across& b = bottom[static_cast<std::size_t>(x)];
        if (t.solid >= 0 && t.solid == b.solid) {
          out[x] = solid_[static_cast<std::size_t>(t.solid)];
          continue;
        }
        const std::uint64_t rb = t.red_blue * wt + b.red_blue * wb + half,
                            g = t.green * wt + b.green * wb + half;
        out[x] = pixel(static_cast<int>(rb >> 16 & 255), static_cast<int>(g >> 16 & 255),
                       static_cast<int>(rb >> 48 & 255));
      }
    }
    return {r.x + x0, r.y + y0, x1 - x0, y1 - y0};
  }

  SDL_Window* window_;
  std::vector<std::uint8_t> shown_;
  std::vector<std::pair<int, int>> spans_;  // per picture line: its changed columns
  SDL_Surface* staging_ = nullptr;          // only for windows of other than 32 bits a pixel
  std::vector<tap> columns_, lines_;
  std::array<std::vector<across>, 2> across_;  // two picture lines blended across
  std::array<int, 2> across_line_{-1, -1};     // which, for this band
  int table_w_ = 0, table_h_ = 0;
  std::array<std::array<int, 3>, 16> rgb_{};
  std::array<Uint32, 16> solid_{};                      // the 16 colours as window pixels
  std::array<std::uint64_t, 16> red_blue_{}, green_{};  // their channels for blending
  std::array<int, 3> shifts_{};
  Uint32 alpha_ = 0;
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
