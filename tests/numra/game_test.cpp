// The guessing game: reading a guess, the card's digits, the output area's
// scroll and the typed texts' columns.
#include "game.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "headless/snapshot.h"
#include "numra_run.h"

using namespace numra;
using numra_test::numra_run;

namespace {

// Collects the character codes of `width` neighbouring cells and converts them from code page 437
// to UTF-8, so expectations can be written as plain source text. The width counts cells, not
// bytes: "FÖRSÖK" is read with six cells but comes back as eight bytes.
std::string row_text(const numra_run& r, int row, int column, int width) {
  std::string t;
  for (int c = column; c < column + width; ++c)
    t += static_cast<char>(r.con.screen().at(0, row, c).ch);
  return console::cp437_to_utf8(t);
}

}  // namespace

TEST(take_guess, reads_the_first_four_characters_of_one_item) {
  struct reading {
    const char* keys;  // key script after the start
    int guess;
    // Shapes of the three card digits, hundreds first: 0 shows nothing, 1 to 9 show themselves and
    // 10 shows the digit zero. So 500 is 5, 10, 10, while a guess of 0 is 0, 0, 10.
    int digits[3];
  };
  // Only the front of the item counts and the value must lie in 0 to 999: "0500" gives 500, but
  // "1000" and "12345" give 0. Fractions are cut ("9.9" gives 9), exponents are read ("1e2" gives
  // 100), and blanks or quotes around the item are dropped. The comma in "a,b" stands inside
  // quotes, so the line is still one item and is not refused.
  const reading cases[] = {
      {"\"500\"", 500, {5, 10, 10}},
      {"\"0500\"", 500, {5, 10, 10}},
      {"\"12345\"", 0, {0, 0, 10}},
      {"\"abc\"", 0, {0, 0, 10}},
      {"", 0, {0, 0, 10}},
      {"\"-7\"", 0, {0, 0, 10}},
      {"\"9.9\"", 9, {0, 0, 9}},
      {"\"1e2\"", 100, {1, 10, 10}},
      {"\"  42  \"", 42, {0, 4, 2}},
      {"\"\\\"61\\\"\"", 61, {0, 6, 1}},
      {"\"\\\"a,b\\\"\"", 0, {0, 0, 10}},
      {"\"999\"", 999, {9, 9, 9}},
      {"\"1000\"", 0, {0, 0, 10}},
      {"\"7x\"", 7, {0, 0, 7}},
  };
  for (const auto& c : cases) {
    // The leading Enter is used up by the start-up; what follows it is left for take_guess.
    numra_run r(std::string("Enter ") + c.keys + " Enter");
    r.started();
    r.s.output_row = 3;
    take_guess(r.s);
    EXPECT_EQ(r.s.guess, c.guess) << c.keys;
    EXPECT_EQ(r.s.card_value, c.guess) << c.keys;
    EXPECT_EQ(r.shape(obj_card_digit1), c.digits[0]) << c.keys;
    EXPECT_EQ(r.shape(obj_card_digit2), c.digits[1]) << c.keys;
    EXPECT_EQ(r.shape(obj_card_digit3), c.digits[2]) << c.keys;
    EXPECT_EQ(r.shape(obj_card), 1) << c.keys;
    EXPECT_EQ(r.s.output_row, 4) << c.keys;
  }
}

// The refused line stays on the screen, and the message and the new prompt each take a row of
// their own. Starting at row 2 that makes three rows, so the next free row is 5. Only the second
// line, 345, becomes the guess.
TEST(take_guess, a_second_item_is_refused_with_redo_from_start) {
  numra_run r("Enter \"1,2\" Enter \"345\" Enter");
  r.started();
  r.s.output_row = 2;
  take_guess(r.s);
  EXPECT_EQ(r.s.guess, 345);
  EXPECT_EQ(row_text(r, 2, 26, 10), "? 1,2     ");
  EXPECT_EQ(row_text(r, 3, 26, 16), "Redo from start ");
  EXPECT_EQ(row_text(r, 4, 26, 10), "? 345     ");
  EXPECT_EQ(r.s.output_row, 5);
  // output_lines is indexed by screen row and holds the text without the blanks that pad it on the
  // screen.
  EXPECT_EQ(r.s.output_lines[4], "? 345");
}

TEST(take_guess, backspace_and_esc_edit_the_line) {
  numra_run r("Enter \"129\" Backspace \"3\" Enter");
  r.started();
  take_guess(r.s);
  EXPECT_EQ(r.s.guess, 123);
  EXPECT_EQ(row_text(r, 1, 26, 6), "? 123 ");

  numra_run e("Enter \"77\" Esc \"8\" Enter");
  e.started();
  take_guess(e.s);
  EXPECT_EQ(e.s.guess, 8);
  // The two blanks at the end show that Esc also wiped the old characters: the second 7 stood
  // where the first of them is now.
  EXPECT_EQ(row_text(e, 1, 26, 5), "? 8  ");
}

TEST(take_guess, a_long_guess_wraps_onto_the_next_row_of_the_area_and_scrolls_with_it) {
  // Nothing of any line is ever written outside the area's columns 26..65.
  const auto outside_is_blank = [](const numra_run& r) {
    for (int row = 1; row <= 7; ++row)
      if (row_text(r, row, 1, 25) + row_text(r, row, 66, 15) != std::string(40, ' ')) return false;
    return true;
  };
  // 60 characters typed on the last row: "? " and 38 on its row, 22 from
  // column 26 of the next. The area scrolls up for the second row while the
  // line is typed and once more after it; both rows go up together.
  numra_run l("Enter \"" + std::string(60, '5') + "\" Enter");
  l.started();
  l.s.output_row = 6;
  take_guess(l.s);
  EXPECT_EQ(row_text(l, 4, 26, 40), "? " + std::string(38, '5'));
  EXPECT_EQ(row_text(l, 5, 26, 40), std::string(22, '5') + std::string(18, ' '));
  EXPECT_EQ(row_text(l, 6, 26, 40), std::string(40, ' '));
  EXPECT_TRUE(outside_is_blank(l));
  // A wrapped line is kept as two separate entries, one for each row it fills, and they have moved
  // up together with the picture.
  EXPECT_EQ(l.s.output_lines[4], "? " + std::string(38, '5'));
  EXPECT_EQ(l.s.output_lines[5], std::string(22, '5'));
  EXPECT_EQ(l.s.output_row, 6);
  // The line's first four characters, 5555, are already above 999, so the guess becomes 0.
  EXPECT_EQ(l.s.guess, 0);
  // One more text shows that later scrolling treats the wrapped rows like others: NEXT is written
  // on row 6, then the area moves up, leaving the long line on rows 3 and 4 and NEXT on row 5.
  l.s.program_line = 2;
  l.s.text_to_type = "NEXT";
  type_text(l.s);
  EXPECT_EQ(row_text(l, 3, 26, 40), "? " + std::string(38, '5'));
  EXPECT_EQ(row_text(l, 4, 26, 40), std::string(22, '5') + std::string(18, ' '));
  EXPECT_EQ(row_text(l, 5, 26, 4), "NEXT");

  // Backspace goes back over the wrap to the row above; after Enter the
  // cursor stands at column 1 below the line's last row.
  for (const int typed : {39, 40}) {
    numra_run w("Enter \"" + std::string(static_cast<std::size_t>(typed), '1') +
                "\" Backspace Backspace \"2\" Enter");
    w.started();
    w.s.output_row = 2;
    take_guess(w.s);
    const std::string line = std::string(static_cast<std::size_t>(typed) - 2, '1') + "2";
    const std::string rows = row_text(w, 2, 26, 40) + row_text(w, 3, 26, 40);
    const std::string shown = "? " + line;
    EXPECT_EQ(rows, shown + std::string(80 - shown.size(), ' ')) << typed;
    EXPECT_EQ(w.con.cursor_row(), typed == 39 ? 3 : 4) << typed;
    EXPECT_EQ(w.con.cursor_column(), 1);
    EXPECT_FALSE(w.con.cursor_shown());
    EXPECT_EQ(w.s.output_row, typed == 39 ? 3 : 4) << typed;
  }

  // The line stops when both rows are full.
  numra_run m("Enter \"" + std::string(90, '7') + "\" Enter");
  m.started();
  take_guess(m.s);
  EXPECT_EQ(row_text(m, 1, 26, 40), "? " + std::string(38, '7'));
  EXPECT_EQ(row_text(m, 2, 26, 40), std::string(40, '7'));
  EXPECT_TRUE(outside_is_blank(m));
}

TEST(take_guess, the_cursor_blinks_behind_the_typed_line_while_it_is_typed) {
  // Behind "? " at first, behind each character typed, at the start of the
  // next row once the prompt's row is full; hidden once the line is taken.
  numra_run r("Enter snapshot empty \"12\" snapshot two \"" + std::string(36, '3') +
              "\" snapshot full Enter");
  r.started();
  r.s.output_row = 3;
  take_guess(r.s);
  const auto& shots = r.host.snapshots();
  ASSERT_EQ(shots.size(), 3u);
  const auto cursor_of = [](const std::string& text) { return text.substr(text.rfind("cursor ")); };
  EXPECT_EQ(cursor_of(shots[0].second), "cursor 3,28 shown\n");
  EXPECT_EQ(cursor_of(shots[1].second), "cursor 3,30 shown\n");
  EXPECT_EQ(cursor_of(shots[2].second), "cursor 4,26 shown\n");
  EXPECT_FALSE(r.con.cursor_shown());
}

TEST(show_card_number, shows_no_leading_zeros) {
  struct card {
    int value, h, t, u;
  };
  // A zero is left out only while no other digit stands to its left, and the units are shown in
  // each case: 40 gives 0, 4, 10 and 105 gives 1, 10, 5.
  for (const card c : {card{0, 0, 0, 10}, card{7, 0, 0, 7}, card{40, 0, 4, 10}, card{105, 1, 10, 5},
                       card{900, 9, 10, 10}}) {
    numra_run r;
    r.started();
    r.s.card_value = static_cast<std::int16_t>(c.value);
    show_card_number(r.s);
    EXPECT_EQ(r.shape(obj_card_digit1), c.h) << c.value;
    EXPECT_EQ(r.shape(obj_card_digit2), c.t) << c.value;
    EXPECT_EQ(r.shape(obj_card_digit3), c.u) << c.value;
  }
}

TEST(output_area, the_seventh_text_scrolls_the_rows_up) {
  numra_run r;
  r.started();
  r.s.program_line = 2;
  auto type = [&](int i) {
    r.s.text_to_type = "TEXT " + std::to_string(i);
    type_text(r.s);
  };
  for (int i = 1; i <= 6; ++i) type(i);
  // The row after the sixth is the seventh: the area has moved up for it.
  for (int row = 1; row <= 5; ++row)
    EXPECT_EQ(row_text(r, row, 26, 40), "TEXT " + std::to_string(row + 1) + std::string(34, ' '))
        << row;
  EXPECT_EQ(row_text(r, 6, 26, 40), std::string(40, ' '));
  EXPECT_EQ(r.s.output_row, 6);
  EXPECT_EQ(r.s.output_lines[6], "TEXT 6") << "row 6 keeps its old text until it is used";
  // The seventh text is written on row 6 and the area moves up at once, so it is found on row 5
  // and row 6 is free again.
  type(7);
  EXPECT_EQ(row_text(r, 5, 26, 40), "TEXT 7" + std::string(34, ' '));
  EXPECT_EQ(r.s.output_row, 6);
  EXPECT_EQ(r.s.head_shape, 3);
  EXPECT_EQ(r.s.frame_delay, 10);
}

TEST(output_area, the_success_line_puts_the_count_and_the_word_in_their_columns) {
  // The count starts at column 47 and the word at column 50 whatever the count's length: "3" is
  // followed by two blanks and "12" by one.
  for (const int tries : {3, 12}) {
    numra_run r;
    r.started();
    r.s.output_row = 4;
    r.s.program_line = 16;
    r.s.text_to_type = console::cp("DU KLARADE DET EFTER");
    type_text(r.s);
    r.s.program_line = 17;
    r.s.text_to_type = std::to_string(tries);
    type_text(r.s);
    r.s.program_line = 18;
    r.s.text_to_type = console::cp("FÖRSÖK");
    type_text(r.s);
    const std::string want =
        tries < 10 ? "DU KLARADE DET EFTER 3  FÖRSÖK" : "DU KLARADE DET EFTER 12 FÖRSÖK";
    EXPECT_EQ(row_text(r, 4, 26, 30), want);
    // The three texts share one screen row, so the output row must not move on between or after
    // them.
    EXPECT_EQ(r.s.output_row, 4);
  }
}

TEST(roll_secret_number, the_final_digits_make_the_number) {
  numra_run r;
  r.started();
  std::vector<numra_test::frame_record> frames;
  numra_test::record_frames(r.s, frames);
  roll_secret_number(r.s);
  EXPECT_EQ(frames.size(), 30u);
  EXPECT_EQ(frames.back().delay, 6);
  EXPECT_EQ(frames.front().delay, 1);
  EXPECT_EQ(r.shape(obj_roll_mark), 1);
  const int h = r.shape(obj_random_digit1), t = r.shape(obj_random_digit2),
            u = r.shape(obj_random_digit3);
  for (int d : {h, t, u}) {
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 10);
  }
  // A shape of 10 stands for the digit zero, hence the remainder by 10: shapes 10, 4 and 7 make
  // the number 47.
  EXPECT_EQ(r.s.secret_number, 100 * (h % 10) + 10 * (t % 10) + u % 10);
}
