// One draw_frame of the animation driver with the whole figure out: body,
// head, both arms and hands, the card with three digits in hand 2, the pen in
// hand 1, the try-count bubble with its two digits, a cell highlight and two
// sight lines, over the scene picture of the resource files the build made.
// "of_60Hz" is the time of one frame against the 1/60 s of a display refresh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "build.h"
#include "driver.h"
#include "figure.h"

namespace {

namespace res = numra::resources;

res::byte_file data_of(const std::string& name) {
  std::ifstream in(std::string(NUMRA_RESOURCE_DIR) + "/" + name, std::ios::binary);
  const res::byte_file all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (all.size() < 7) throw std::runtime_error(name + " is missing: build numra_resources first");
  return {all.begin() + 7, all.end()};
}

void draw_frame_full_figure(benchmark::State& state) {
  res::built b;
  b.driver_id = data_of("RITMO.KOD");
  b.picture_data = {data_of("numra0.sna"), data_of("numra1.sna")};
  b.sprite_data = data_of("numra.SPR");
  const auto s = res::start(b);
  res::pose p;
  p.body = {360, 118};
  p.head = 6, p.arm1 = 4, p.hand1 = 6, p.arm2 = 5, p.hand2 = 6, p.bubble = 21, p.card = 507;
  p.extra = {{"pen", 1}, {"tries", 42}, {"cell1", 1}};
  res::compose(*s, p);
  double spent_s = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    console::draw_line(s->ega, 400, 233, 520, 275, 15, 0x5555);
    console::draw_line(s->ega, 408, 235, 530, 275, 15, 0x5555);
    s->call(numra::driver::entry::draw_frame);
    benchmark::ClobberMemory();
    spent_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["of_60Hz"] = spent_s / static_cast<double>(state.iterations()) * 60.0;
}
BENCHMARK(draw_frame_full_figure)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
