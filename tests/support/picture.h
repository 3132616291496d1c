// Expected pictures of graphics screens: PNG files read back and compared
// pixel by pixel, for the scenario runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

struct picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
  // The palette index of every pixel when the file was a palette PNG, else
  // empty: two palette pictures are compared by index, as the display memory
  // holds them; anything else by colour.
  std::vector<int> index;
};

// Reads any PNG libpng can read; nullopt with `error` set if it cannot.
std::optional<picture> read_png(const std::string& path, std::string* error = nullptr);

// "" when the pictures are the same; otherwise a readable account: how many
// pixels differ, the box holding them all and the first one (in reading
// order) with both colours.
std::string compare_pictures(const picture& want, const picture& got);

}  // namespace scenario
