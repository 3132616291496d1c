// One frame_step of the whole figure (composition and the driver's
// draw_frame, no pacing wait), against the budget of one display refresh.
#include <benchmark/benchmark.h>

#include "frame.h"
#include "headless/headless_host.h"
#include "start_up.h"

namespace {

void frame_with_full_figure(benchmark::State& state) {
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
  int x = 120;
  for (auto _ : state) {
    x = x >= 400 ? 120 : x + 4;  // a walking figure: every frame differs
    numra::move_object(s.driver_memory, numra::obj_body, x, 118);
    numra::frame_step(s);
  }
  // Time per frame divided by 1/60 s: below 1 the driver keeps up with the
  // display, and the lower the better.
  state.counters["ratio_to_1/60s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(frame_with_full_figure)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
