/*
 * Checks how numbers are rounded and laid out as text, comparing each result with a fixed expected
 * value. The percentages follow the same rounding as the first test: 1 of 8 is 12.5 and gives 12,
 * 3 of 8 is 37.5 and gives 38. The text forms are compared whole, so one blank too many or too few
 * fails.
 */
#include "console/number_forms.h"

#include <gtest/gtest.h>

namespace {

TEST(number_forms, round_half_even) {
  struct {
    double in;
    long out;
  } cases[] = {
      {12.5, 12},
      {37.5, 38},
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-2.5, -2},
      {12.4999, 12},
      {12.5001, 13},
      // percentages of the list: 1 in 8, 3 in 8, 400 in 1000
      {100.0 * 1 / 8, 12},
      {100.0 * 3 / 8, 38},
      {100.0 * 400 / 1000, 40},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, console::round_half_even(c.in)) << c.in;
}

TEST(number_forms, percentage_needs_no_16_bit_product) {
  EXPECT_EQ(12, console::percentage(1, 8));
  EXPECT_EQ(38, console::percentage(3, 8));
  EXPECT_EQ(40, console::percentage(400, 1000));
  EXPECT_EQ(25, console::percentage(3, 12));
  EXPECT_EQ(50, console::percentage(32767, 65534));  // 100 × 32767 overflows 16 bits
  // A whole of 0 gives 0, so an empty list needs no check by the caller.
  EXPECT_EQ(0, console::percentage(0, 0));
}

// The blank in front stands where a minus sign would; only the plain form adds one behind.
TEST(number_forms, plain_and_text_form) {
  EXPECT_EQ(" 5 ", console::plain_form(5));
  EXPECT_EQ("-5 ", console::plain_form(-5));
  EXPECT_EQ(" 0 ", console::plain_form(0));
  EXPECT_EQ(" 5", console::text_form(5));
  EXPECT_EQ("-12", console::text_form(-12));
  EXPECT_EQ(" 32767", console::text_form(32767));
}

// A number too wide is never cut but comes whole after a %, and the minus sign takes a column:
// -100 needs four, so width 3 gives %-100.
TEST(number_forms, fields) {
  struct {
    long value;
    int width;
    const char* out;
  } cases[] = {
      {7, 3, "  7"},      {0, 3, "  0"},  {100, 3, "100"},   {1000, 3, "%1000"},   {-5, 3, " -5"},
      {-100, 3, "%-100"}, {7, 4, "   7"}, {9999, 4, "9999"}, {10000, 4, "%10000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, console::number_field(c.value, c.width)) << c.value;
}

TEST(number_forms, text_field_of_36_columns) {
  EXPECT_EQ(std::string("hund") + std::string(32, ' '), console::text_field("hund"));
  const std::string long_text(40, 'x');
  EXPECT_EQ(std::string(36, 'x'), console::text_field(long_text));
  EXPECT_EQ(std::string(36, ' '), console::text_field(""));
}

}  // namespace
