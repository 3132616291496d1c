// The window's scaling arithmetic without a window: the two passes give for
// every pixel layout what the four-pixel blend gives computed channel by
// channel, a colour blended with itself stays that colour exactly, and the
// reach tables name exactly the window pixels whose taps read a range.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "console/text_screen.h"
#include "window/bilinear.h"

namespace {

using namespace console::window::bilinear;

// One window pixel the plain way: the four picture pixels around it, each
// channel weighed by the product of its two weights, rounded once.
std::uint32_t reference_pixel(const std::uint8_t* line0, const std::uint8_t* line1, const tap& tx,
                              int weight_down, const pixel_layout& l) {
  const auto rgb = channels_of(console::palette_rgb);
  const int right = tx.weight ? tx.first + 1 : tx.first;
  const int shifts[3] = {l.red_shift, l.green_shift, l.blue_shift};
  std::uint32_t out = l.alpha;
  for (std::size_t ch = 0; ch < 3; ++ch) {
    const int c00 = rgb[line0[tx.first] & 15u][ch], c01 = rgb[line0[right] & 15u][ch];
    const int c10 = rgb[line1[tx.first] & 15u][ch], c11 = rgb[line1[right] & 15u][ch];
    const int top = c00 * (256 - tx.weight) + c01 * tx.weight;
    const int bottom = c10 * (256 - tx.weight) + c11 * tx.weight;
    const int v = (top * (256 - weight_down) + bottom * weight_down + 32768) >> 16;
    out |= static_cast<std::uint32_t>(v) << shifts[ch];
  }
  return out;
}

// Layouts of bytes (blended byte by byte), alpha above, below or none, and
// two that are not (shifted channel by channel).
const pixel_layout layouts[] = {
    {16, 8, 0, 0xff000000u}, {16, 8, 0, 0},  {0, 8, 16, 0xff000000u},  {24, 16, 8, 0xffu},
    {8, 16, 24, 0},          {20, 10, 0, 0}, {22, 12, 2, 0xc0000000u},
};

TEST(window_bilinear, layouts_of_whole_bytes_are_told_from_the_others) {
  for (const pixel_layout& l : layouts)
    EXPECT_EQ(l.red_shift % 8 == 0, in_bytes(l)) << l.red_shift << " " << l.alpha;
  // Alpha not a whole byte, or on a channel's byte; two channels on one.
  EXPECT_FALSE(in_bytes({16, 8, 0, 0x7f000000u}));
  EXPECT_FALSE(in_bytes({16, 8, 0, 0xffu}));
  EXPECT_FALSE(in_bytes({16, 16, 0, 0}));
}

TEST(window_bilinear, both_passes_give_the_four_pixel_blend_for_every_layout) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> line0(640), line1(640);
  // High bits set too: only the low four name the colour.
  for (auto* line : {&line0, &line1})
    for (auto& p : *line) p = static_cast<std::uint8_t>(random());
  for (int width : {200, 640, 933, 1000, 1440}) {
    const auto t = taps(width, 640);
    const columns c(t);
    for (const pixel_layout& l : layouts) {
      const packed_palette p = pack(channels_of(console::palette_rgb), l);
      row top, bottom;
      top.resize(c.size());
      bottom.resize(c.size());
      across(line0.data(), c, p, 0, width, top);
      across(line1.data(), c, p, 0, width, bottom);
      std::vector<std::uint32_t> out(static_cast<std::size_t>(width));
      for (int weight = 0; weight < 256; ++weight) {
        SCOPED_TRACE(testing::Message()
                     << width << " wide, shifts " << l.red_shift << " " << l.green_shift << " "
                     << l.blue_shift << ", weight " << weight);
        down(top, bottom, weight, 0, width, l, out.data());
        int wrong = 0, first_wrong = -1;
        for (int x = 0; x < width; ++x)
          if (out[static_cast<std::size_t>(x)] != reference_pixel(line0.data(), line1.data(),
                                                                  t[static_cast<std::size_t>(x)],
                                                                  weight, l)) {
            if (wrong++ == 0) first_wrong = x;
          }
        ASSERT_EQ(0, wrong) << "first at column " << first_wrong;
      }
    }
  }
}

TEST(window_bilinear, part_of_a_line_is_computed_alone_and_the_rest_left_as_it_was) {
  std::mt19937 random(3);
  std::vector<std::uint8_t> line(640);
  for (auto& q : line) q = static_cast<std::uint8_t>(random() & 15);
  const auto t = taps(933, 640);
  const columns c(t);
  const pixel_layout l;
  const packed_palette p = pack(channels_of(console::palette_rgb), l);
  row whole, part;
  whole.resize(c.size());
  part.resize(c.size());
  across(line.data(), c, p, 0, 933, whole);
  across(line.data(), c, p, 300, 317, part);
  std::vector<std::uint32_t> all(933), some(933, 0x12345678u);
  down(whole, whole, 100, 0, 933, l, all.data());
  down(part, part, 100, 300, 317, l, some.data());
  for (int x = 0; x < 933; ++x)
    EXPECT_EQ(x >= 300 && x < 317 ? all[static_cast<std::size_t>(x)] : 0x12345678u,
              some[static_cast<std::size_t>(x)])
        << x;
}

TEST(window_bilinear, a_colour_blended_with_itself_is_that_colour_exactly) {
  const auto t = taps(933, 640);
  const columns c(t);
  for (std::size_t colour = 0; colour < 16; ++colour) {
    const std::vector<std::uint8_t> line(640, static_cast<std::uint8_t>(colour));
    for (const pixel_layout& l : layouts) {
      row r;
      r.resize(c.size());
      across(line.data(), c, pack(channels_of(console::palette_rgb), l), 0, 933, r);
      const std::uint32_t want = l.alpha |
                                 (console::palette_rgb[colour] >> 16 & 255) << l.red_shift |
                                 (console::palette_rgb[colour] >> 8 & 255) << l.green_shift |
                                 (console::palette_rgb[colour] & 255) << l.blue_shift;
      for (int weight : {0, 1, 127, 128, 255}) {
        std::vector<std::uint32_t> out(933);
        down(r, r, weight, 0, 933, l, out.data());
        for (int x = 0; x < 933; ++x)
          ASSERT_EQ(want, out[static_cast<std::size_t>(x)])
              << "colour " << colour << ", weight " << weight << ", column " << x;
      }
    }
  }
}

TEST(window_bilinear, the_reach_tables_name_the_window_pixels_that_read_a_range) {
  struct case_ {
    int n, size;
  };
  // Wider and narrower than the picture, and its own size.
  const case_ table[] = {{933, 640}, {700, 350}, {160, 640}, {120, 350}, {640, 640}, {1920, 640}};
  for (const auto& [n, size] : table) {
    const auto t = taps(n, size);
    const reach r(t, size);
    // Every range within 40 pixels of each end and a stride through the
    // middle: the edges are where the taps are held.
    std::vector<int> ends;
    for (int c = 0; c <= size; ++c)
      if (c < 40 || c > size - 40 || c % 7 == 0) ends.push_back(c);
    for (int from : ends)
      for (int to : ends) {
        if (from >= to) continue;
        int lo = n, hi = 0;
        for (int i = 0; i < n; ++i) {
          const tap& k = t[static_cast<std::size_t>(i)];
          const int last = k.weight ? k.first + 1 : k.first;
          if (k.first < to && last >= from) {
            lo = std::min(lo, i);
            hi = std::max(hi, i + 1);
          }
        }
        if (lo > hi) lo = hi = r.reading(from, to).first;  // none: an empty range
        ASSERT_EQ(std::make_pair(lo, hi), r.reading(from, to))
            << n << " for " << size << ", [" << from << ", " << to << ")";
      }
  }
}

}  // namespace
