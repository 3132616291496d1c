// The bilinear scaling of the 16-colour picture into window pixels, in whole
// numbers and exact: every window pixel is a blend of the four picture pixels
// around its centre, by weights in 256ths, rounded once at the end. So a
// blend of a colour with itself is that colour, and any part of the window
// computed by itself comes out as in the whole.
//
// It goes in two passes. A picture line is first blended across the window's
// columns, into three rows of 16-bit sums (one a channel); each window line
// is then the blend of two such rows, column by column with one weight, in
// loops without a branch that the compiler turns into vector instructions.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace console::window::bilinear {

// Where one window column (or line) takes its colour from: the picture
// column (line) left of (above) its centre, and the weight 0..255 of the
// next one.
struct tap {
  int first = 0;
  int weight = 0;
};

// Centres map to centres: window pixel i of n shows picture position
// (i + 0.5) * size / n - 0.5, held inside the picture at its edges.
inline std::vector<tap> taps(int n, int size) {
  std::vector<tap> t(static_cast<std::size_t>(std::max(n, 0)));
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

// Which window pixels of a row of taps read a range of picture pixels, by
// two tables over the picture's pixels: a frame asks this for every window
// line it computes.
class reach {
 public:
  reach() = default;
  reach(const std::vector<tap>& t, int size)
      : size_(size),
        from_(static_cast<std::size_t>(size) + 1),
        to_(static_cast<std::size_t>(size) + 1) {
    // Taps go up with the window pixels, and so do both of a tap's picture
    // pixels: one sweep over the taps fills each table.
    const int n = static_cast<int>(t.size());
    int i = 0, j = 0;
    for (int c = 0; c <= size; ++c) {
      // The first tap whose last picture pixel is c or after it ...
      while (i < n && last(t[static_cast<std::size_t>(i)]) < c) ++i;
      from_[static_cast<std::size_t>(c)] = i;
      // ... and the first whose first picture pixel is.
      while (j < n && t[static_cast<std::size_t>(j)].first < c) ++j;
      to_[static_cast<std::size_t>(c)] = j;
    }
  }

  // The window pixels [lo, hi) that read picture pixels [from, to).
  std::pair<int, int> reading(int from, int to) const {
    if (from_.empty()) return {0, 0};
    const int lo = from_[static_cast<std::size_t>(std::clamp(from, 0, size_))];
    const int hi = to_[static_cast<std::size_t>(std::clamp(to, 0, size_))];
    return {lo, std::max(lo, hi)};
  }

 private:
  static int last(const tap& k) { return k.weight ? k.first + 1 : k.first; }
  int size_ = 0;
  std::vector<int> from_, to_;
};

// The window's columns as the first pass reads them: the two picture pixels
// of each (the same one twice at an edge) and their weights.
struct columns {
  std::vector<std::uint16_t> left, right, left_weight, right_weight;

  columns() = default;
  explicit columns(const std::vector<tap>& t) {
    for (const tap& k : t) {
      left.push_back(static_cast<std::uint16_t>(k.first));
      right.push_back(static_cast<std::uint16_t>(k.weight ? k.first + 1 : k.first));
      left_weight.push_back(static_cast<std::uint16_t>(256 - k.weight));
      right_weight.push_back(static_cast<std::uint16_t>(k.weight));
    }
  }
  std::size_t size() const { return left.size(); }
};

// The 16 colours, each as its three channels 16 bits apart in one word, so
// that one multiplication weighs all three: a weighted sum of two channels
// is at most 255 * 256 and never reaches the next.
using packed_palette = std::array<std::uint64_t, 16>;

inline packed_palette pack(const std::array<std::array<int, 3>, 16>& rgb) {
  packed_palette p{};
  for (std::size_t c = 0; c < p.size(); ++c)
    p[c] = static_cast<std::uint64_t>(rgb[c][0]) | static_cast<std::uint64_t>(rgb[c][1]) << 16 |
           static_cast<std::uint64_t>(rgb[c][2]) << 32;
  return p;
}

// A picture line blended across the window's columns: each channel times
// 256, one row a channel.
struct row {
  std::vector<std::uint16_t> r, g, b;
  void resize(std::size_t n) {
    r.resize(n);
    g.resize(n);
    b.resize(n);
  }
};

// The first pass over window columns [x0, x1) of picture line `line` (its
// 640 colour indices).
inline void across(const std::uint8_t* line, const columns& c, const packed_palette& p, int x0,
                   int x1, row& out) {
  for (auto x = static_cast<std::size_t>(x0); x < static_cast<std::size_t>(x1); ++x) {
    const std::uint64_t sum =
        p[line[c.left[x]] & 15u] * c.left_weight[x] + p[line[c.right[x]] & 15u] * c.right_weight[x];
    out.r[x] = static_cast<std::uint16_t>(sum);
    out.g[x] = static_cast<std::uint16_t>(sum >> 16);
    out.b[x] = static_cast<std::uint16_t>(sum >> 32);
  }
}

// Where the channels go in a window pixel, and the bits always set (alpha).
struct pixel_layout {
  int red_shift = 16, green_shift = 8, blue_shift = 0;
  std::uint32_t alpha = 0;
  friend bool operator==(const pixel_layout&, const pixel_layout&) = default;
};

namespace detail {

// Both factors of each product are 16 bits: x86's vector multiplications
// of 16 bits into 32 then do it, in every processor of the line.
inline std::uint32_t channel(std::uint16_t top, std::uint16_t bottom, std::uint16_t wt,
                             std::uint16_t wb) {
  return (std::uint32_t{top} * std::uint32_t{wt} + std::uint32_t{bottom} * std::uint32_t{wb} +
          32768u) >>
         16;
}

// The shifts as constants where they are one of the usual layouts (the
// vector code then needs no shift counts), or as given.
template <bool fixed, int red, int green, int blue>
void down(const row& top, const row& bottom, int weight, int x0, int x1, const pixel_layout& l,
          std::uint32_t* out) {
  const auto wt = static_cast<std::uint16_t>(256 - weight), wb = static_cast<std::uint16_t>(weight);
  const int rs = fixed ? red : l.red_shift, gs = fixed ? green : l.green_shift,
            bs = fixed ? blue : l.blue_shift;
  const std::uint32_t alpha = l.alpha;
  const std::uint16_t* tr = top.r.data();
  const std::uint16_t* tg = top.g.data();
  const std::uint16_t* tb = top.b.data();
  const std::uint16_t* br = bottom.r.data();
  const std::uint16_t* bg = bottom.g.data();
  const std::uint16_t* bb = bottom.b.data();
  for (int x = x0; x < x1; ++x)
    out[x] = alpha | channel(tr[x], br[x], wt, wb) << rs | channel(tg[x], bg[x], wt, wb) << gs |
             channel(tb[x], bb[x], wt, wb) << bs;
}

}  // namespace detail

// The second pass: window columns [x0, x1) of a window line, the blend of
// rows `top` and `bottom` with `weight` 0..255 of the bottom one, into
// `out` (the window line's pixels).
inline void down(const row& top, const row& bottom, int weight, int x0, int x1,
                 const pixel_layout& l, std::uint32_t* out) {
  if (l.red_shift == 16 && l.green_shift == 8 && l.blue_shift == 0)
    detail::down<true, 16, 8, 0>(top, bottom, weight, x0, x1, l, out);
  else if (l.red_shift == 0 && l.green_shift == 8 && l.blue_shift == 16)
    detail::down<true, 0, 8, 16>(top, bottom, weight, x0, x1, l, out);
  else detail::down<false, 0, 0, 0>(top, bottom, weight, x0, x1, l, out);
}

}  // namespace console::window::bilinear
