// The four resource files as bytes (BSAVE images), built from the sources.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "art.h"
#include "canvas.h"

namespace numra::resources {

using byte_file = std::vector<std::uint8_t>;

struct sources {
  std::string source_dir;  // numra/resources
  std::string font_dir;    // the misc fonts of xfonts-base
};

struct built {
  byte_file driver_id;               // RITMO.KOD's data
  std::array<canvas, 2> pictures{};  // numra0.sna, numra1.sna as drawn
  std::array<byte_file, 2> picture_data{};
  byte_file sprite_data;  // numra.SPR's data
};

built build_all(const sources& s);

// The parts of build_all, for tests that make small files of their own.
byte_file driver_identification();
byte_file picture_file(const canvas& picture);
// A set of pictures for the objects rows that show it; rows not named show none.
struct sprite_set {
  std::string name;
  std::map<int, art_shape> shapes;
  std::vector<int> rows;
};
byte_file sprite_file(const std::vector<sprite_set>& sets);

// A BSAVE image: 0xFD, segment, offset, length, then the data.
byte_file bsave(const byte_file& data, std::uint16_t segment, std::uint16_t offset);

// Data limits of the blocks the files are loaded into.
inline constexpr std::size_t driver_limit = 63760, sprite_limit = 60944, picture_limit = 64002;

}  // namespace numra::resources
