// The recorder's cost for one shown picture (scaling to 4:3, comparing,
// compressing the changed rectangle), against the budget of one frame at
// 60 frames a second: below 1 a recording keeps up with the animation.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <chrono>
#include <vector>

#include "console/console.h"
#include "console/ega_memory.h"
#include "console/gif_recorder.h"
#include "console/picture.h"
#include "headless/headless_host.h"
#include "main_scenario.h"

namespace {

// A recording's goal: at most this share of a frame at 60 frames a second.
constexpr double goal_share = 0.01;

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

// The pictures numra's opening shows, each as the teaching layer hands it
// over: the picture, the area it changed and when it appeared.
struct shown_picture {
  std::vector<std::uint8_t> indices;
  console::picture_area changed;
  double shown_s = 0;
};

class capturing_host final : public console::headless::headless_host {
 public:
  capturing_host(console::headless::headless_options o, std::vector<shown_picture>& out)
      : headless_host(std::move(o)), out_(out) {}
  void present(const console::screen_model& screen) override {
    headless_host::present(screen);
    const console::picture_area changed = picture_.draw(screen, true);
    if (changed.empty()) return;
    out_.push_back({{picture_.indices().begin(), picture_.indices().end()}, changed, now()});
  }

 private:
  std::vector<shown_picture>& out_;
  console::picture picture_;
};

const std::vector<shown_picture>& numra_opening() {
  static const std::vector<shown_picture> frames = [] {
    std::vector<shown_picture> out;
    console::headless::headless_options o;
    o.script = "Enter";  // past the title, then the scene until the first prompt
    capturing_host host(o, out);
    console::console con(host);
    try {
      numra::run_numra(con);
    } catch (const console::script_finished&) {
    }
    return out;
  }();
  return frames;
}

// numra's opening played through the recorder as the teaching layer plays
// it, one shown picture an iteration; a fresh recording at each pass (not
// timed), so that every frame is one the opening really showed.
void record_numra_opening(benchmark::State& state) {
  const std::vector<shown_picture>& frames = numra_opening();
  if (frames.size() < 2) {
    state.SkipWithError("numra showed no opening");
    return;
  }
  std::size_t next = 0;
  auto recorder = std::make_unique<console::gif_recorder>(::open("/dev/null", O_WRONLY), 0);
  double pass_s = 0;  // the program's clock goes on from pass to pass
  std::chrono::steady_clock::duration spent{};
  for (auto _ : state) {
    if (next == frames.size()) {
      state.PauseTiming();
      pass_s += frames.back().shown_s;
      recorder = std::make_unique<console::gif_recorder>(::open("/dev/null", O_WRONLY), pass_s);
      next = 0;
      state.ResumeTiming();
    }
    const shown_picture& f = frames[next++];
    const auto start = std::chrono::steady_clock::now();
    recorder->add_picture(f.indices, f.changed, pass_s + f.shown_s);
    spent += std::chrono::steady_clock::now() - start;
  }
  recorder->finish(pass_s + frames.back().shown_s + 1);
  state.counters["frames"] = static_cast<double>(frames.size());
  // Plain numbers, as a percentage and a ratio, rather than times.
  const double per_frame_s =
      std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
  const double share = per_frame_s * 60.0;
  state.counters["percent_of_1/60s"] = 100 * share;
  state.counters["ratio_to_goal"] = share / goal_share;
}

BENCHMARK(record_numra_opening)->Unit(benchmark::kMicrosecond);
BENCHMARK(record_small_change)->Unit(benchmark::kMicrosecond);
BENCHMARK(record_whole_picture)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
