// The scenario runner's picture comparison: EGA pictures written as the
// headless host writes them, read back and compared.
#include "picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "console/ega_memory.h"
#include "console/png_file.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

struct pixel {
  int x, y, colour;
};

// A written and read-back picture: light green, with the given pixels set.
scenario::picture picture_with(const std::vector<pixel>& pixels) {
  auto ega = std::make_unique<console::ega_memory>();
  ega->clear_visible(10);
  for (const auto& p : pixels) ega->set_pixel(p.x, p.y, p.colour);
  const fs::path path =
      fs::temp_directory_path() / ("picture-test-" + std::to_string(::getpid()) + ".png");
  // EXPECT, not ASSERT: an ASSERT returns without a value, which a function returning a picture
  // does not allow.
  EXPECT_TRUE(console::write_png(*ega, path.string()));
  std::string error;
  const auto read = scenario::read_png(path.string(), &error);
  fs::remove(path);
  EXPECT_TRUE(read) << error;
  // A failed read gives an empty 0x0 picture, so the caller goes on and its own checks fail
  // without touching missing data.
  return read.value_or(scenario::picture{});
}

TEST(picture, reads_back_size_and_colour_indices) {
  // The last pixel of the last row: index 349 * 640 + 639 = 223999, the one back() returns. A
  // swapped axis or a short row would show here.
  const auto p = picture_with({{639, 349, 4}});
  ASSERT_EQ(640, p.width);
  ASSERT_EQ(350, p.height);
  ASSERT_EQ(640u * 350u, p.index.size());
  EXPECT_EQ(10, p.index[0]);
  EXPECT_EQ(0x55FF55u, p.rgb[0]);
  EXPECT_EQ(4, p.index.back());
  EXPECT_EQ(0xAA0000u, p.rgb.back());
}

TEST(picture, reports_how_many_where_and_the_first_difference) {
  // The one pixel of colour 1 lies in the base, so a case must set it again unless its absence is
  // part of the difference.
  const auto base = picture_with({{100, 200, 1}});
  struct {
    std::vector<pixel> changed;
    std::string report;
  } cases[] = {
      {{{100, 200, 1}}, ""},
      {{{100, 200, 1}, {17, 3, 12}},
       "1 pixel differs, within x 17..17, y 3..3; the first at x 17, y 3 is colour 12 (#FF5555), "
       "expected colour 10 (#55FF55)"},
      // The pixel at (100, 200) turned back to the background.
      {{{639, 0, 0}, {0, 349, 15}},
       "3 pixels differ, within x 0..639, y 0..349; the first at x 639, y 0 is colour 0 (#000000), "
       "expected colour 10 (#55FF55)"},
  };
  // The base is the expected side and the changed picture the run's. In the last case (639, 0)
  // comes first although (0, 349) lies further left: reading order goes by row, index 639 against
  // 223360.
  for (const auto& c : cases)
    EXPECT_EQ(c.report, scenario::compare_pictures(base, picture_with(c.changed)));
}

TEST(picture, a_picture_without_a_palette_is_compared_by_colour) {
  auto want = picture_with({{5, 5, 2}});
  auto got = want;
  // Emptying one side's indices is enough to switch the whole comparison to colours, and the
  // report then names that side by its hex value alone.
  got.index.clear();
  EXPECT_EQ("", scenario::compare_pictures(want, got));
  // One step of blue away from colour 2, which is #00AA00: the comparison by colour has no
  // tolerance.
  got.rgb[5 * 640 + 5] = 0x00AA01;
  EXPECT_EQ(
      "1 pixel differs, within x 5..5, y 5..5; the first at x 5, y 5 is #00AA01, expected colour 2 "
      "(#00AA00)",
      scenario::compare_pictures(want, got));
}

TEST(picture, a_different_size_or_a_file_that_is_no_png_is_reported) {
  auto small = picture_with({});
  // Only the height is changed and the pixel vectors stay full, which shows that the size is
  // settled before any pixel is looked at.
  small.height = 200;
  EXPECT_EQ("the picture is 640x200, expected 640x350",
            scenario::compare_pictures(picture_with({}), small));
  const fs::path path =
      fs::temp_directory_path() / ("picture-test-" + std::to_string(::getpid()) + ".png");
  // The unnamed stream is closed at the end of this statement, so the text is on disk before
  // read_png opens it. Its 14 bytes are enough for the signature to be read and found wrong.
  std::ofstream(path) << "not a picture\n";
  std::string error;
  EXPECT_FALSE(scenario::read_png(path.string(), &error));
  EXPECT_EQ(path.string() + ": not a PNG file", error);
  fs::remove(path);
}

TEST(picture, an_rgb_picture_of_any_size_reads_back_pixel_for_pixel) {
  // Six colours for 3x2 pixels, each with its own value, so exchanged channels, rows or columns
  // cannot pass unnoticed.
  const std::vector<std::uint32_t> rgb = {0x000000, 0xFFFFFF, 0x123456,
                                          0xAA5500, 0x202020, 0xFEDCBA};
  const fs::path path =
      fs::temp_directory_path() / ("picture-rgb-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(console::write_rgb_png(path.string(), 3, 2, rgb));
  const auto read = scenario::read_png(path.string());
  fs::remove(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(3, read->width);
  EXPECT_EQ(2, read->height);
  EXPECT_EQ(rgb, read->rgb);
  // A file without a palette must leave the indices empty, since compare_pictures chooses its way
  // of comparing by that.
  EXPECT_TRUE(read->index.empty());
  // Pixels that do not fill the size are refused, and nothing is written.
  EXPECT_FALSE(console::write_rgb_png(path.string(), 4, 2, rgb));
  // The first picture was removed above, so a file found here could only come from the refused
  // call: 4x2 needs eight pixels and six were given.
  EXPECT_FALSE(fs::exists(path));
}

// A scenario's screens against the pictures a run left: the one that matches
// passes, a text-mode screen and a changed picture fail, and a screen the run
// never reached is left to the text comparison.
TEST(picture, a_scenario_fails_on_a_changed_picture_and_on_a_screen_in_text_mode) {
  const fs::path dir =
      fs::temp_directory_path() / ("picture-scenario-" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, so a stale picture cannot stand
  // in for the missing text.png.
  fs::remove_all(dir);
  fs::create_directories(dir / "run");
  auto ega = std::make_unique<console::ega_memory>();
  ega->clear_visible(1);
  // All four expected pictures are the same plain colour 1; what sets the screens apart is only
  // what the run folder holds and which names count as taken.
  for (const char* name : {"same", "changed", "text", "unreached"})
    ASSERT_TRUE(console::write_png(*ega, (dir / (std::string(name) + ".png")).string()));
  ASSERT_TRUE(console::write_png(*ega, (dir / "run" / "same.png").string()));
  ega->set_pixel(320, 175, 14);
  ASSERT_TRUE(console::write_png(*ega, (dir / "run" / "changed.png").string()));

  scenario::scenario_file sc;
  // The scenario file itself is never written: picture_failures uses its path only to find the
  // folder of the expected pictures.
  sc.path = (dir / "s.scn").string();
  for (const char* name : {"same", "changed", "text", "unreached"}) {
    scenario::expected_screen e;
    e.name = name;
    e.picture = std::string(name) + ".png";
    sc.screens.push_back(e);
  }
  // The folder "kept" does not exist yet, so the copy succeeds only if picture_failures creates
  // it.
  const std::string keep = (dir / "kept" / "s").string();
  const auto failures =
      scenario::picture_failures(sc, (dir / "run").string(), {"same", "changed", "text"}, keep);
  // Failures come in the order of the screens, "changed" before "text". "unreached" is not among
  // the taken names and adds none, though its picture is missing from the run folder too.
  ASSERT_EQ(2u, failures.size());
  EXPECT_EQ(
      "picture of 'changed' differs from changed.png: 1 pixel differs, within x 320..320, y "
      "175..175; the "
      "first at x 320, y 175 is colour 14 (#FFFF55), expected colour 1 (#0000AA)\n  the run's "
      "picture is " +
          keep + ".changed.png",
      failures[0]);
  EXPECT_TRUE(fs::exists(keep + ".changed.png"));
  EXPECT_EQ("screen 'text' is in text mode: it has no picture to compare with text.png",
            failures[1]);
  fs::remove_all(dir);
}

}  // namespace
