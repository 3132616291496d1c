/*
 * Checks conversion between UTF-8 and code page 437 both ways: known characters, all 256 bytes,
 * then input without a byte of its own.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(cp437, codes_the_programs_use) {
  struct {
    const char* utf8;
    int code;
  } cases[] = {
      {"å", 134}, {"ä", 132}, {"ö", 148}, {"Å", 143}, {"Ä", 142}, {"Ö", 153}, {"é", 130},
      {"É", 144}, {"ü", 129}, {"Ü", 154}, {"│", 179}, {"║", 186}, {"├", 195}, {"┤", 180},
      {"┴", 193}, {"┐", 191}, {"└", 192}, {"┘", 217}, {"─", 196}, {"█", 219}, {"▓", 178},
  };
  for (const auto& c : cases) {
    const std::string b = console::utf8_to_cp437(c.utf8);
    ASSERT_EQ(1u, b.size()) << c.utf8;
    // Where char is signed, byte 134 would compare as -122 without the cast.
    EXPECT_EQ(c.code, static_cast<unsigned char>(b[0])) << c.utf8;
    EXPECT_EQ(c.utf8, console::cp437_to_utf8(b));
  }
}

TEST(cp437, every_byte_round_trips) {
  for (int b = 0; b < 256; ++b) {
    // Built by count, so byte 0 gives a string of length one, not an empty one.
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(one, console::utf8_to_cp437(console::cp437_to_utf8(one))) << b;
  }
}

// Tested one way only, since a byte turns back into a single character: 225 gives ß, not β.
TEST(cp437, look_alikes_are_read_as_the_tables_letter) {
  struct {
    const char* utf8;
    int code;
  } cases[] = {
      {"β", 225}, {"μ", 230}, {"∑", 228}, {"∅", 237}, {"∈", 238},
  };
  for (const auto& c : cases) {
    const std::string b = console::utf8_to_cp437(c.utf8);
    ASSERT_EQ(1u, b.size()) << c.utf8;
    EXPECT_EQ(c.code, static_cast<unsigned char>(b[0])) << c.utf8;
  }
}

TEST(cp437, a_cell_of_byte_0_shows_a_blank_and_the_others_their_glyph) {
  EXPECT_EQ(U' ', console::shown_code_point(0));
  EXPECT_EQ(U'\u263A', console::shown_code_point(1));
  EXPECT_EQ(U'\u00E5', console::shown_code_point(134));
}

TEST(cp437, what_it_cannot_hold_is_dropped) {
  EXPECT_EQ("ab", console::utf8_to_cp437("a€b"));  // no euro sign in the table
  // Split before the b, which \xfe would otherwise take in as another hex digit.
  EXPECT_EQ("ab", console::utf8_to_cp437("a\xff\xfe"
                                         "b"));         // not UTF-8 at all
  EXPECT_EQ("a", console::utf8_to_cp437("a\xe2\x82"));  // cut-off sequence
  // These two bytes carry the bits of 0x2F, which UTF-8 allows only as one byte.
  EXPECT_EQ("", console::utf8_to_cp437("\xc0\xaf"));    // overlong slash
}

}  // namespace
