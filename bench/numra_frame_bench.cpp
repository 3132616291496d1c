// One frame_step of the whole figure (composition and the driver's
// draw_frame, no pacing wait), alone and with the picture that every host
// draws from the EGA memory after it, against the budget of one display
// refresh.
#include <benchmark/benchmark.h>

#include <memory>

#include "console/picture.h"
#include "frame.h"
#include "headless/headless_host.h"
#include "start_up.h"

namespace {

// Walks the whole figure one frame at a time; with a picture, the picture
// is brought up to each frame.
void walk_full_figure(benchmark::State& state, console::picture* picture) {
  console::headless::headless_options o;
  o.script = "Enter";
  console::headless::headless_host host(o);
  console::console con(host);
  numra::numra_state s(con);
  numra::start_up(s);
  // Every part shown: arms, hands, the bubble with its digits, the card.
  s.arm1_shape = 4;
  s.hand1_shape = 5;
  s.arm2_shape = 5;
  s.hand2_shape = 6;
  s.bubble_shape = 21;
  numra::set_object_shape(s.driver_memory, numra::obj_bubble_digit1, 1);
  numra::set_object_shape(s.driver_memory, numra::obj_bubble_digit2, 10);
  s.carrying = -1;
  s.card_value = 123;
  numra::set_object_shape(s.driver_memory, numra::obj_card_digit1, 1);
  numra::set_object_shape(s.driver_memory, numra::obj_card_digit2, 2);
  numra::set_object_shape(s.driver_memory, numra::obj_card_digit3, 3);
  s.frame_delay = 0;
  if (picture) picture->draw(con.screen(), false);
  int x = 120;
  for (auto _ : state) {
    x = x >= 400 ? 120 : x + 4;  // a walking figure: every frame differs
    numra::move_object(s.driver_memory, numra::obj_body, x, 118);
    numra::frame_step(s);
    if (picture) benchmark::DoNotOptimize(picture->draw(con.screen(), false));
  }
  // Time per frame divided by 1/60 s: below 1 the driver keeps up with the
  // display, and the lower the better.
  state.counters["ratio_to_1/60s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void frame_with_full_figure(benchmark::State& state) { walk_full_figure(state, nullptr); }

void frame_and_picture_with_full_figure(benchmark::State& state) {
  const auto picture = std::make_unique<console::picture>();
  walk_full_figure(state, picture.get());
}

}  // namespace

BENCHMARK(frame_with_full_figure)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_and_picture_with_full_figure)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
