// What UPDATE_SCENARIOS writes into a scenario file's expect blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenario.h"

namespace fs = std::filesystem;

namespace {

// A snapshot as the headless host writes it: the letter on every cell,
// foreground 7 and background 0 everywhere, the cursor at 3,4.
std::string snapshot_of(char letter) {
  std::string s;
  for (int r = 0; r < 25; ++r) s += std::string(80, letter) + "\n";
  s += "colours (foreground over background, hex digit per cell)\n";
  for (int r = 0; r < 25; ++r) s += std::string(80, '7') + "\n";
  for (int r = 0; r < 25; ++r) s += std::string(80, '0') + "\n";
  return s + "cursor 3,4 shown\n";
}

std::string bars(char c, int rows) {
  std::string s;
  for (int r = 0; r < rows; ++r) s += "|" + std::string(80, c) + "|\n";
  return s;
}

std::string rewritten(const std::string& file_text, char letter) {
  const fs::path path =
      fs::temp_directory_path() / ("scenario-file-test-" + std::to_string(::getpid()) + ".scn");
  std::ofstream(path, std::ios::binary) << file_text;
  const std::string out = scenario::rewrite(path.string(), {{"a", snapshot_of(letter)},
                                                            {"b", snapshot_of(letter)},
                                                            {"c", snapshot_of(letter)},
                                                            {"d", snapshot_of(letter)}});
  fs::remove(path);
  return out;
}

// Four blocks: empty, empty asking for colours, filled with colours, filled
// with text only. Each keeps what it had or asked for, and no more.
TEST(scenario_file, a_block_gets_colours_only_when_it_has_or_asks_for_them) {
  const std::string file =
      "keys Enter\nexpect a\nexpect b\ncolours\n" +  //
      ("expect c\n" + bars('X', 25) + "colours\n" + bars('1', 50) + "cursor 1,1 hidden\n") +
      "expect d\n" + bars('X', 25);
  const std::string colours = "colours\n" + bars('7', 25) + bars('0', 25);
  EXPECT_EQ("keys Enter\nexpect a\n" + bars('A', 25) + "cursor 3,4 shown\n" +    //
                "expect b\n" + bars('A', 25) + colours + "cursor 3,4 shown\n" +  //
                "expect c\n" + bars('A', 25) + colours + "cursor 3,4 shown\n" +  //
                "expect d\n" + bars('A', 25),
            rewritten(file, 'A'));
}

TEST(scenario_file, a_colours_line_asks_for_colours_even_before_they_are_filled_in) {
  const fs::path path =
      fs::temp_directory_path() / ("scenario-file-parse-" + std::to_string(::getpid()) + ".scn");
  std::ofstream(path, std::ios::binary)
      << "expect a\n" + bars('X', 25) + "colours\nexpect b\n" + bars('X', 25);
  const auto sc = scenario::parse(path.string());
  fs::remove(path);
  ASSERT_EQ(2u, sc.screens.size());
  EXPECT_TRUE(sc.screens[0].colours_asked);
  EXPECT_TRUE(sc.screens[0].colours.empty());
  EXPECT_FALSE(sc.screens[1].colours_asked);
}

}  // namespace
