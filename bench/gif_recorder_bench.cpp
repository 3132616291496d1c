// The recorder's cost for one shown picture (scaling to 4:3, comparing,
// compressing the changed rectangle), against the budget of one frame at
// 60 frames a second: below 1 a recording keeps up with the animation.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <vector>

#include "console/ega_memory.h"
#include "console/gif_recorder.h"

namespace {

void record(benchmark::State& state, int block_size) {
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(console::ega_width) *
                                    console::ega_height);
  for (std::size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<std::uint8_t>(i / 7 % 16);
  console::gif_recorder recorder(::open("/dev/null", O_WRONLY), 0);
  double t = 0;
  int x = 0, colour = 0;
  for (auto _ : state) {
    // A block that moves and changes colour: every picture differs.
    x = (x + 8) % (console::ega_width - block_size);
    colour = (colour + 1) % 16;
    for (int r = 0; r < block_size && r < console::ega_height; ++r)
      for (int c = 0; c < block_size; ++c)
        picture[static_cast<std::size_t>(r) * console::ega_width + x + c] =
            static_cast<std::uint8_t>(colour);
    t += 1.0 / 60;
    recorder.add_picture(picture, t);
  }
  recorder.finish(t + 1);
  state.counters["ratio_to_1/60s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A figure's step: a sprite-sized change.
void record_small_change(benchmark::State& state) { record(state, 48); }
// A scene change: nearly the whole picture.
void record_whole_picture(benchmark::State& state) { record(state, 600); }

}  // namespace

BENCHMARK(record_small_change)->Unit(benchmark::kMicrosecond);
BENCHMARK(record_whole_picture)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
