// The figure as the frame composer puts it together, for the pictures that
// people look at and for the tests of the sprites: a driver_memory with the
// resource files loaded as the start-up loads them, the composer's offset
// tables, and the poses of poses.txt.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "build.h"
#include "console/ega_memory.h"
#include "driver.h"
#include "driver_interface.h"

namespace numra::resources {

struct point {
  int x = 0, y = 0;
};
inline point operator+(point a, point b) { return {a.x + b.x, a.y + b.y}; }

// The frame composer's offset tables, indexed by shape 0..10.
extern const std::array<point, 11> arm_offset, hand_offset, hand_shape_offset, hold_offset;

// The blocks are numra's own memory_block, written through its object and
// driver-word routines, so the pictures show what the program would show.
struct scene {
  memory_block mem{std::vector<std::uint8_t>(driver::driver_memory_size, 0)};
  memory_block buffer{std::vector<std::uint8_t>(driver::screen_buffer_size, 0)};
  console::ega_memory ega{};

  void word(int row, int field, int value) { mem.set_word({row, field}, value); }
  int word(int row, int field) const { return mem.word({row, field}); }
  void put(int row, point p, int shape) { put_object(mem, row, p.x, p.y, shape); }
  point at(int row) const { return {object_x(mem, row), object_y(mem, row)}; }
  void call(driver::entry e) { driver::call(e, mem.view(), buffer.view(), ega); }
  void load_picture(const byte_file& data, int destination, int extra);
};

// The start-up's order: driver, first transfer, window, both pictures,
// sprites, the fixed objects and the body at home. Big: keep it on the heap.
std::unique_ptr<scene> start(const built& b);

struct pose {
  std::string name;
  point body{224, 130};  // the body's object point (y from the window's top)
  int body_shape = 1, head = 3, arm1 = 1, hand1 = 4, arm2 = 0, hand2 = 0, bubble = 0;
  int card = -1;  // the number on the card, or -1: no card
  std::map<std::string, int> extra;
};

// One frame of the composer: every part placed from the body.
void compose(scene& s, const pose& p);

std::vector<pose> read_poses(const std::string& path);

}  // namespace numra::resources
