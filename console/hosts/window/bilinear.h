// The bilinear scaling of the 16-colour picture into window pixels, in whole
// numbers and exact: every window pixel is a blend of the four picture pixels
// around its centre, by weights in 256ths, rounded once at the end. So a
// blend of a colour with itself is that colour, and any part of the window
// computed by itself comes out as in the whole.
//
// It goes in two passes. A picture line is first blended across the window's
// columns, into a row of 16-bit sums, four a column; each window line is then
// the blend of two such rows, sum by sum with one weight.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Where the channels go in a window pixel, and the bits always set (alpha).
struct pixel_layout {
  int red_shift = 16, green_shift = 8, blue_shift = 0;
  std::uint32_t alpha = 0;
  friend bool operator==(const pixel_layout&, const pixel_layout&) = default;
};

// Whether every channel is a byte of the pixel, and alpha the byte left or
// nothing: then the blend is computed byte by byte in the pixel's own order
// (in memory, on a processor that puts the low byte first), and a pixel
// comes out of the blend with nothing to shift. Every 32-bit layout of
// SDL's but those of 10-bit channels is such.
inline bool in_bytes(const pixel_layout& l) {
  if constexpr (std::endian::native != std::endian::little) return false;
  unsigned used = 0;
  for (int shift : {l.red_shift, l.green_shift, l.blue_shift}) {
    if (shift < 0 || shift > 24 || shift % 8) return false;
    used |= 1u << (shift / 8);
  }
  if (used != 0b0111 && used != 0b1011 && used != 0b1101 && used != 0b1110) return false;
  return l.alpha == 0 || l.alpha == 0xffu << (8 * std::countr_one(used));
}

// The 16 colours' red, green and blue (0..255 each), from 0xRRGGBB words.
using palette_channels = std::array<std::array<int, 3>, 16>;

inline palette_channels channels_of(const std::array<std::uint32_t, 16>& rgb) {
  palette_channels out{};
  for (std::size_t c = 0; c < out.size(); ++c)
    out[c] = {static_cast<int>(rgb[c] >> 16 & 255), static_cast<int>(rgb[c] >> 8 & 255),
              static_cast<int>(rgb[c] & 255)};
  return out;
}

// The 16 colours, each as four 16-bit lanes of one word, so that one
// multiplication weighs all four: a weighted sum of two channels is at most
// 255 * 256 and never reaches the next lane. The lanes are the pixel's
// bytes where it is made of bytes (alpha a channel that is always 255 or
// 0), else red, green, blue and nothing.
using packed_palette = std::array<std::uint64_t, 16>;

inline packed_palette pack(const palette_channels& rgb, const pixel_layout& l) {
  std::array<int, 3> lane{0, 1, 2};
  int alpha_lane = 3, alpha = 0;
  if (in_bytes(l)) {
    lane = {l.red_shift / 8, l.green_shift / 8, l.blue_shift / 8};
    alpha_lane = 6 - lane[0] - lane[1] - lane[2];
    alpha = l.alpha ? 255 : 0;
  }
  packed_palette p{};
  for (std::size_t c = 0; c < p.size(); ++c) {
    p[c] = static_cast<std::uint64_t>(alpha) << (16 * alpha_lane);
    for (std::size_t k = 0; k < 3; ++k)
      p[c] |= static_cast<std::uint64_t>(rgb[c][k]) << (16 * lane[k]);
  }
  return p;
}

// A picture line blended across the window's columns: four lanes a column,
// each channel times 256.
struct row {
  std::vector<std::uint16_t> lanes;
  void resize(std::size_t n) { lanes.resize(4 * n); }
};

// The first pass over window columns [x0, x1) of picture line `line` (its
// 640 colour indices).
inline void across(const std::uint8_t* line, const columns& c, const packed_palette& p, int x0,
                   int x1, row& out) {
  std::uint16_t* o = out.lanes.data();
  for (auto x = static_cast<std::size_t>(x0); x < static_cast<std::size_t>(x1); ++x) {
    const std::uint64_t sum =
        p[line[c.left[x]] & 15u] * c.left_weight[x] + p[line[c.right[x]] & 15u] * c.right_weight[x];
    for (std::size_t k = 0; k < 4; ++k) o[4 * x + k] = static_cast<std::uint16_t>(sum >> (16 * k));
  }
}

namespace detail {

// Both factors of each product are 16 bits: x86's vector multiplications
// of 16 bits into 32 then do it, in every processor of the line.
inline std::uint32_t channel(std::uint16_t top, std::uint16_t bottom, std::uint16_t wt,
                             std::uint16_t wb) {
  return (std::uint32_t{top} * std::uint32_t{wt} + std::uint32_t{bottom} * std::uint32_t{wb} +
          32768u) >>
         16;
}

}  // namespace detail

#if defined(__SSE2__)
// Sixteen sums of each row at a time (four pixels of bytes), with the
// instruction that multiplies pairs of signed 16-bit numbers and adds each
// pair's products: the sums less 32768 are such numbers, and the 32768s come
// back as 32768 * (wt + wb) = 32768 * 256, added with the rounding.
inline std::size_t down_by_sixteen(const std::uint16_t* t, const std::uint16_t* b, std::size_t n,
                                   std::uint16_t wt, std::uint16_t wb, std::uint8_t* o) {
  const __m128i weights = _mm_set1_epi32(static_cast<int>(std::uint32_t{wb} << 16 | wt));
  const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i back = _mm_set1_epi32(32768 * 256 + 32768);
  const auto blend = [&](__m128i top, __m128i bottom) {
    top = _mm_xor_si128(top, sign);
    bottom = _mm_xor_si128(bottom, sign);
    const __m128i lo = _mm_srli_epi32(
        _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(top, bottom), weights), back), 16);
    const __m128i hi = _mm_srli_epi32(
        _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(top, bottom), weights), back), 16);
    return _mm_packs_epi32(lo, hi);  // each 0..255
  };
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const auto* tv = reinterpret_cast<const __m128i*>(t + i);
    const auto* bv = reinterpret_cast<const __m128i*>(b + i);
    const __m128i first = blend(_mm_loadu_si128(tv), _mm_loadu_si128(bv));
    const __m128i second = blend(_mm_loadu_si128(tv + 1), _mm_loadu_si128(bv + 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_packus_epi16(first, second));
  }
  return i;
}
#endif

// The second pass: window columns [x0, x1) of a window line, the blend of
// rows `top` and `bottom` with `weight` 0..255 of the bottom one, into
// `out` (the window line's pixels). Where the pixel is made of bytes this is
// one run over bytes, without a branch or a shift.
inline void down(const row& top, const row& bottom, int weight, int x0, int x1,
                 const pixel_layout& l, std::uint32_t* out) {
  if (x0 >= x1) return;
  const auto wt = static_cast<std::uint16_t>(256 - weight), wb = static_cast<std::uint16_t>(weight);
  const std::uint16_t* t = top.lanes.data() + 4 * static_cast<std::size_t>(x0);
  const std::uint16_t* b = bottom.lanes.data() + 4 * static_cast<std::size_t>(x0);
  const auto n = static_cast<std::size_t>(x1 - x0);
  if (in_bytes(l)) {
    auto* o = reinterpret_cast<std::uint8_t*>(out + x0);
    std::size_t i = 0;
#if defined(__SSE2__)
    i = down_by_sixteen(t, b, 4 * n, wt, wb, o);
#endif
    for (; i < 4 * n; ++i) o[i] = static_cast<std::uint8_t>(detail::channel(t[i], b[i], wt, wb));
    return;
  }
  for (std::size_t x = 0; x < n; ++x)
    out[static_cast<std::size_t>(x0) + x] =
        l.alpha | detail::channel(t[4 * x], b[4 * x], wt, wb) << l.red_shift |
        detail::channel(t[4 * x + 1], b[4 * x + 1], wt, wb) << l.green_shift |
        detail::channel(t[4 * x + 2], b[4 * x + 2], wt, wb) << l.blue_shift;
}

}  // namespace console::window::bilinear
