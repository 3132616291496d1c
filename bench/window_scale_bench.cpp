// The window's scaling alone: the whole picture into a 933 x 700 window (the
// start size), by the window's two passes and, for comparison, by the plain
// four-pixel blend computed pixel by pixel and channel by channel. Each
// prints its time for a whole window against the budget of one display
// refresh (ratio_to_1/60s) and its time a window pixel.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "console/text_screen.h"
#include "window/bilinear.h"

namespace {

using namespace console::window::bilinear;

constexpr int window_w = 933, window_h = 700, picture_w = 640, picture_h = 350;

// Colours at random: every blend mixes different ones.
std::vector<std::uint8_t> a_picture() {
  std::vector<std::uint8_t> pic(static_cast<std::size_t>(picture_w) * picture_h);
  // The fixed seed gives both benchmarks the same picture on every run, so their times can be
  // compared.
  std::mt19937 random(11);
  // The mask keeps each value in 0..15, a valid index into the 16 colours.
  for (auto& p : pic) p = static_cast<std::uint8_t>(random() & 15);
  return pic;
}

// Both counters are inverted rates, elapsed time divided by the value given. At 4 ms an iteration
// the first is 0.004 * 60 = 0.24; the second divides by 653,100 pixels and, through the 1e-9,
// comes out in nanoseconds, about 6.1.
void report(benchmark::State& state) {
  state.counters["ratio_to_1/60s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["ns_a_window_pixel"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * window_w * window_h * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void two_passes(benchmark::State& state) {
  const auto pic = a_picture();
  // Red at bit 16, green at 8 and blue at 0, the same places pixel_by_pixel shifts its channels
  // to.
  const pixel_layout layout{16, 8, 0, 0};
  const packed_palette palette = pack(channels_of(console::palette_rgb), layout);
  const columns cols(taps(window_w, picture_w));
  const auto lines = taps(window_h, picture_h);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(window_w) * window_h);
  std::array<row, 2> rows;
  for (row& r : rows) r.resize(cols.size());
  for (auto _ : state) {
    // Reset in each iteration, so that no blended line is carried over and every iteration does
    // the full work of a window.
    std::array<int, 2> in_row{-1, -1};
    const auto blended = [&](int line) -> const row& {
      // Neighbouring lines differ in parity, so lines n and n + 1 take different slots: fetching
      // the bottom one never overwrites the row that `top` still refers to. A line still in its
      // slot is reused without blending it again.
      const auto slot = static_cast<std::size_t>(line & 1);
      if (in_row[slot] != line) {
        across(pic.data() + static_cast<std::size_t>(line) * picture_w, cols, palette, 0, window_w,
               rows[slot]);
        in_row[slot] = line;
      }
      return rows[slot];
    };
    for (int y = 0; y < window_h; ++y) {
      const tap& t = lines[static_cast<std::size_t>(y)];
      const row& top = blended(t.first);
      // With weight 0 the line below adds nothing, so the top one stands in and no line past it is
      // asked for.
      const row& bottom = blended(t.weight ? t.first + 1 : t.first);
      down(top, bottom, t.weight, 0, window_w, layout,
           out.data() + static_cast<std::size_t>(y) * window_w);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  report(state);
}

void pixel_by_pixel(benchmark::State& state) {
  const auto pic = a_picture();
  const auto rgb = channels_of(console::palette_rgb);
  const auto cols = taps(window_w, picture_w);
  const auto lines = taps(window_h, picture_h);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(window_w) * window_h);
  for (auto _ : state) {
    for (int y = 0; y < window_h; ++y) {
      const tap& ty = lines[static_cast<std::size_t>(y)];
      const std::uint8_t* l0 = pic.data() + static_cast<std::size_t>(ty.first) * picture_w;
      const std::uint8_t* l1 = l0 + (ty.weight ? picture_w : 0);
      for (int x = 0; x < window_w; ++x) {
        const tap& tx = cols[static_cast<std::size_t>(x)];
        const int x1 = tx.weight ? tx.first + 1 : tx.first;
        std::uint32_t p = 0;
        for (std::size_t ch = 0; ch < 3; ++ch) {
          // Left at 256 times the channel value, at most 65280, so that rounding happens only
          // once, after the vertical blend.
          const int top = rgb[l0[tx.first]][ch] * (256 - tx.weight) + rgb[l0[x1]][ch] * tx.weight;
          const int bottom =
              rgb[l1[tx.first]][ch] * (256 - tx.weight) + rgb[l1[x1]][ch] * tx.weight;
          // The weights of both directions multiply to 65536; adding 32768, half of that, rounds
          // to nearest before the shift. Four pixels of 170 give 170 again.
          p |= static_cast<std::uint32_t>((top * (256 - ty.weight) + bottom * ty.weight + 32768) >>
                                          16)
               << (16 - 8 * ch);
        }
        out[static_cast<std::size_t>(y) * window_w + static_cast<std::size_t>(x)] = p;
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  report(state);
}

}  // namespace

BENCHMARK(two_passes)->Unit(benchmark::kMicrosecond);
BENCHMARK(pixel_by_pixel)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
