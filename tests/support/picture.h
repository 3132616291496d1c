// Expected pictures of graphics screens: PNG files read back and compared
// pixel by pixel, for the scenario runner.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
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

struct scenario_file;

// What is wrong with the pictures of a scenario's screens, one message each.
// `actual_dir` holds NAME.png for every snapshot the run took in graphics
// mode, `taken` names all snapshots it took (a screen never reached is left to
// the text comparison). A screen whose picture differs has the run's picture
// copied to KEEP_PREFIX.NAME.png, which the message names; a match removes a
// copy left by an earlier failure.
std::vector<std::string> picture_failures(const scenario_file& sc, const std::string& actual_dir,
                                          const std::set<std::string>& taken,
                                          const std::string& keep_prefix);

}  // namespace scenario
