// One draw_frame of the animation driver with the whole figure out: body,
// head, both arms and hands, the card with three digits in hand 2, the pen in
// hand 1, the try-count bubble with its two digits, a cell highlight and two
// sight lines, over the scene picture of the resource files the build made.
#include <benchmark/benchmark.h>

#include "build.h"
#include "driver.h"
#include "driver_interface.h"
#include "figure.h"

namespace {

namespace res = numra::resources;

// The data of one resource file, read as the program reads it into a block
// of the file's limit (the rest of the block stays zero).
res::byte_file data_of(const std::string& name, std::size_t limit) {
  numra::memory_block block{res::byte_file(limit, 0)};
  numra::load_bsave(std::string(NUMRA_RESOURCE_DIR) + "/" + name, name, block, 0);
  return block.bytes;
}

void draw_frame_full_figure(benchmark::State& state) {
  res::built b;
  b.driver_id = data_of("RITMO.KOD", res::driver_limit);
  b.picture_data = {data_of("numra0.sna", res::picture_limit),
                    data_of("numra1.sna", res::picture_limit)};
  b.sprite_data = data_of("numra.SPR", res::sprite_limit);
  const auto s = res::start(b);
  res::pose p;
  p.body = {360, 118};
  p.head = 6, p.arm1 = 4, p.hand1 = 6, p.arm2 = 5, p.hand2 = 6, p.bubble = 21, p.card = 507;
  p.extra = {{"pen", 1}, {"tries", 42}, {"cell1", 1}};
  res::compose(*s, p);
  for (auto _ : state) {
    console::draw_line(s->ega, 400, 233, 520, 275, 15, 0x5555);
    console::draw_line(s->ega, 408, 235, 530, 275, 15, 0x5555);
    s->call(numra::driver::entry::draw_frame);
    benchmark::ClobberMemory();
  }
  // Time per frame divided by 1/60 s: below 1 the driver keeps up with the
  // display, and the lower the better.
  state.counters["ratio_to_1/60s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(draw_frame_full_figure)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
