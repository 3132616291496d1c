// The recorder's file read back with giflib's own reader: frames, delays,
// the rectangles they store, and what a viewer shows after each.
#include "console/gif_recorder.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "console/ega_memory.h"
#include "console/picture.h"
#include "console/text_screen.h"
#include "file_size_limit.h"
#include "gif_reading.h"

namespace {

using test_support::file_size_limit;

using picture = std::vector<std::uint8_t>;
using gif_reading::decoded;
using gif_reading::frame;
using gif_reading::read_gif;

picture filled(std::uint8_t colour) {
  return picture(static_cast<std::size_t>(console::ega_width) * console::ega_height, colour);
}

picture with_block(picture p, int x, int y, int w, int h, std::uint8_t colour) {
  for (int r = y; r < y + h; ++r)
    for (int c = x; c < x + w; ++c)
      p[static_cast<std::size_t>(r) * console::ega_width + c] = colour;
  return p;
}

picture scaled(const picture& p) {
  picture out;
  console::scale_to_four_by_three(p, out);
  return out;
}

class gif_recorder_test : public ::testing::Test {
 protected:
  std::string path = (std::filesystem::temp_directory_path() /
                      ("gif_recorder_test_" + std::to_string(::getpid()) + ".gif"))
                         .string();
  void TearDown() override { std::filesystem::remove(path); }
  int open_out() { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); }
};

TEST_F(gif_recorder_test, frames_hold_each_picture_for_the_time_it_stood) {
  picture a = filled(1), b = with_block(a, 100, 50, 20, 10, 14), c = filled(4);
  console::gif_recorder r(open_out(), 10.0);
  r.add_picture(a, 10.0);
  r.add_picture(b, 10.5);
  r.add_picture(c, 11.25);
  ASSERT_TRUE(r.finish(12.0)) << r.error();

  decoded d = read_gif(path);
  EXPECT_EQ(d.width, 640);
  EXPECT_EQ(d.height, 480);
  ASSERT_EQ(d.colours, 16);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(d.palette[i], console::palette_rgb[i]) << i;
  ASSERT_EQ(d.frames.size(), 3u);
  EXPECT_EQ(d.frames[0].delay_cs, 50);
  EXPECT_EQ(d.frames[1].delay_cs, 75);
  EXPECT_EQ(d.frames[2].delay_cs, 75);
  EXPECT_EQ(d.frames[0].shown, scaled(a));
  EXPECT_EQ(d.frames[1].shown, scaled(b));
  EXPECT_EQ(d.frames[2].shown, scaled(c));
  // The first frame is whole; the second holds only the block that changed:
  // source rows 50..59 are rows 69..81 of the 4:3 picture.
  EXPECT_EQ(d.frames[0].where.Width, 640);
  EXPECT_EQ(d.frames[0].where.Height, 480);
  EXPECT_EQ(d.frames[1].where.Left, 100);
  EXPECT_EQ(d.frames[1].where.Width, 20);
  EXPECT_EQ(d.frames[1].where.Top, 69);
  EXPECT_EQ(d.frames[1].where.Height, 13);
}

TEST_F(gif_recorder_test, an_unchanged_picture_lengthens_the_frame_before) {
  picture a = filled(2), b = filled(3);
  console::gif_recorder r(open_out(), 0);
  r.add_picture(a, 0);
  r.add_picture(a, 0.3);
  r.add_picture(b, 0.6);
  r.add_picture(b, 0.8);
  ASSERT_TRUE(r.finish(1.0));
  decoded d = read_gif(path);
  ASSERT_EQ(d.frames.size(), 2u);
  EXPECT_EQ(d.frames[0].delay_cs, 60);
  EXPECT_EQ(d.frames[1].delay_cs, 40);
}

TEST_F(gif_recorder_test, delays_add_up_to_the_recorded_time_at_sixty_frames_a_second) {
  console::gif_recorder r(open_out(), 0);
  picture p = filled(0);
  for (int i = 0; i < 600; ++i) {
    p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + i % 15);
    r.add_picture(p, i / 60.0);
  }
  ASSERT_TRUE(r.finish(10.0));
  decoded d = read_gif(path);
  // At 0, 2, 3, 5, 7, 8, ... hundredths, the pictures at 3, 8, ... stand
  // one hundredth and give way: frames of 2 and 3, none under 2/100 s.
  EXPECT_EQ(d.frames.size(), 400u);
  EXPECT_EQ(d.total_cs(), 1000);
  for (const frame& f : d.frames) {
    EXPECT_GE(f.delay_cs, 2);
    EXPECT_LE(f.delay_cs, 3);
  }
  EXPECT_EQ(d.frames.back().shown, scaled(p));
}

TEST_F(gif_recorder_test, a_picture_shorter_than_two_hundredths_gives_way_to_the_next) {
  picture a = filled(5), b = filled(6), c = filled(7);
  console::gif_recorder r(open_out(), 0);
  r.add_picture(a, 0);
  r.add_picture(b, 0.014);
  r.add_picture(c, 0.5);
  ASSERT_TRUE(r.finish(1.0));
  decoded d = read_gif(path);
  ASSERT_EQ(d.frames.size(), 2u);
  EXPECT_EQ(d.frames[0].shown, scaled(b));
  EXPECT_EQ(d.total_cs(), 100);
}

// A GIF's delay holds at most 65535 hundredths: a picture that stood longer
// (a main screen left alone, a long wait for a guess) is split into frames
// whose delays add up to its time, in the middle of a recording and at its end.
TEST_F(gif_recorder_test, a_picture_longer_than_one_delay_holds_keeps_its_whole_time) {
  struct long_picture {
    double stood_s;
    std::size_t frames;  // that it takes: 65535 hundredths at most in each
  };
  for (const long_picture c :
       {long_picture{655.35, 1}, {655.36, 2}, {700, 2}, {1200, 2}, {2000.01, 4}}) {
    SCOPED_TRACE(c.stood_s);
    const picture a = filled(1), b = filled(2);
    {
      console::gif_recorder r(open_out(), 0);
      r.add_picture(a, 0);
      r.add_picture(b, c.stood_s);
      ASSERT_TRUE(r.finish(2 * c.stood_s)) << r.error();
    }
    const decoded d = read_gif(path);
    const auto showing = [&](const picture& p) {
      int cs = 0;
      std::size_t frames = 0;
      for (const frame& f : d.frames) {
        EXPECT_GE(f.delay_cs, 2);
        EXPECT_LE(f.delay_cs, 65535);
        if (f.shown == scaled(p)) cs += f.delay_cs, ++frames;
      }
      EXPECT_EQ(frames, c.frames);
      return cs;
    };
    const int stood_cs = static_cast<int>(std::lround(c.stood_s * 100));
    EXPECT_EQ(showing(a), stood_cs);
    EXPECT_EQ(showing(b), stood_cs);
    EXPECT_EQ(d.frames.size(), 2 * c.frames);
  }
}

// A write that cannot be done stops the recording with its reason; the
// process goes on, the file-size limit's signal included.
TEST_F(gif_recorder_test, a_write_that_fails_stops_the_recording_and_says_why) {
  struct failing_write {
    const char* what;
    int error_number;
    const char* words;  // in the reason
  };
  for (const failing_write c : {failing_write{"a full disk", ENOSPC, "space"},
                                {"the file-size limit", EFBIG, "too large"}}) {
    SCOPED_TRACE(c.what);
    const bool full_disk = c.error_number == ENOSPC;
    const int fd = full_disk ? ::open("/dev/full", O_WRONLY) : open_out();
    ASSERT_GE(fd, 0);
    const file_size_limit limit(full_disk ? RLIM_INFINITY : 1000);
    console::gif_recorder r(fd, 0);
    picture p = filled(0);
    for (int i = 0; i < 50; ++i) {
      p = with_block(p, i * 10, 0, 10, 350, static_cast<std::uint8_t>(i % 16));
      r.add_picture(p, i * 0.1);
    }
    EXPECT_FALSE(r.finish(5.0));
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.error_number(), c.error_number);
    EXPECT_NE(r.error().find(c.words), std::string::npos) << r.error();
  }
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A host hands over each picture with the area its own picture found
// changed; the recording is the one whole pictures make, byte for byte, even
// where a picture that stood too short to be written changed what the next
// one puts back, or an area names pixels that did not change.
TEST_F(gif_recorder_test, pictures_handed_over_with_their_changed_areas_make_the_same_file) {
  const picture a = filled(1);
  const picture b = with_block(a, 100, 50, 20, 10, 14);  // a step of the figure
  const picture c = with_block(b, 600, 300, 30, 40, 2);  // a change far from it
  const picture d = with_block(c, 100, 50, 20, 10, 1);   // the first change undone
  const picture e = with_block(d, 0, 0, 640, 1, 9);      // the top row, whole
  struct shown {
    const picture* p;
    double at_s;
    console::picture_area extra;  // named as changed though it is not
  };
  const std::vector<shown> shows = {
      {&a, 0.0, {}},
      {&b, 0.5, {}},
      {&c, 0.7, {}},  // stands half a hundredth: gives way to d
      {&d, 0.705, {}},
      {&d, 0.8, {300, 200, 310, 210}},  // the same picture, an area all the same
      {&e, 1.0, {630, 340, 640, 350}},
      {&a, 1.2, {}},
  };
  console::gif_recorder whole(open_out(), 0);
  for (const shown& s : shows) whole.add_picture(*s.p, s.at_s);
  ASSERT_TRUE(whole.finish(2.0));
  const std::string expected = file_bytes(path);

  console::gif_recorder by_area(open_out(), 0);
  const picture* before = nullptr;
  for (const shown& s : shows) {
    const console::picture_area changed =
        before ? console::joined(console::changed_area(*before, *s.p), s.extra)
               : console::picture_area::whole();
    by_area.add_picture(*s.p, changed, s.at_s);
    before = s.p;
  }
  ASSERT_TRUE(by_area.finish(2.0));
  EXPECT_EQ(file_bytes(path), expected);
  const decoded got = read_gif(path);
  ASSERT_EQ(got.frames.size(), 5u);
  EXPECT_EQ(got.frames[1].shown, scaled(b));
  EXPECT_EQ(got.frames[2].shown, scaled(d));
  EXPECT_EQ(got.frames[3].shown, scaled(e));
  EXPECT_EQ(got.frames[4].shown, scaled(a));
}

TEST(scale_to_four_by_three, every_source_row_is_shown_once_or_twice_in_order) {
  // Each source row carries its own number in its first three pixels.
  picture p(static_cast<std::size_t>(console::ega_width) * console::ega_height);
  for (int y = 0; y < console::ega_height; ++y) {
    std::uint8_t* row = p.data() + static_cast<std::size_t>(y) * console::ega_width;
    row[0] = static_cast<std::uint8_t>(y % 16);
    row[1] = static_cast<std::uint8_t>(y / 16 % 16);
    row[2] = static_cast<std::uint8_t>(y / 256);
  }
  picture out = scaled(p);
  ASSERT_EQ(out.size(), 640u * 480u);
  std::vector<int> uses(console::ega_height, 0);
  std::vector<int> rows;
  for (int y = 0; y < 480; ++y) {
    const std::uint8_t* row = out.data() + static_cast<std::size_t>(y) * 640;
    rows.push_back(row[0] + 16 * row[1] + 256 * row[2]);
    ++uses[static_cast<std::size_t>(rows.back())];
  }
  EXPECT_EQ(rows.front(), 0);
  EXPECT_EQ(rows.back(), 349);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
  for (int y = 0; y < console::ega_height; ++y) EXPECT_TRUE(uses[y] == 1 || uses[y] == 2) << y;
}

}  // namespace
