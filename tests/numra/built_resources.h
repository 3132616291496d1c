// numra's resources as the resource tool builds them from their sources, and
// a scene on a plain picture with the real sprites, for the tests that look
// at what one object draws.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "build.h"
#include "driver_interface.h"
#include "figure.h"

namespace numra_test {

namespace res = numra::resources;

inline const res::built& resources() {
  static const res::built b =
      res::build_all({std::string(SOURCE_DIR) + "/numra/resources", "/usr/share/fonts/X11/misc"});
  return b;
}

// Magenta: a colour the sprites do not use.
inline constexpr int plain_colour = 5;

// A scene on a plain picture, no object shown; made once and copied, as tests
// that look at every frame of a game draw thousands of them.
inline std::unique_ptr<res::scene> plain_scene() {
  static const std::unique_ptr<res::scene> made = [] {
    auto s = std::make_unique<res::scene>();
    const auto& b = resources();
    std::copy(b.driver_id.begin(), b.driver_id.end(),
              s->mem.bytes.begin() + numra::driver_load_offset);
    s->word(43, 6, 80), s->word(43, 7, 575), s->word(44, 0, 120), s->word(44, 1, 353);
    const auto plain = res::picture_file(res::canvas(640, 350, plain_colour));
    s->load_picture(plain, 0, 0);
    s->load_picture(plain, numra::second_picture_offset, 80);
    std::copy(b.sprite_data.begin(), b.sprite_data.end(),
              s->mem.bytes.begin() + numra::sprite_load_offset);
    for (int row = 1; row <= 26; ++row) s->word(row, 0, 0);
    return s;
  }();
  return std::make_unique<res::scene>(*made);
}

}  // namespace numra_test
