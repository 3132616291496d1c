// line_input played with key scripts: the text it hands back, last_key, and
// what the field shows afterwards.
#include "line_input.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "headless/headless_host.h"

namespace {

using console::cp;

// Plays scripted keys into verozi::line_input and compares the text it returns with what stays on
// the screen. Most tests go through run_field, which sets the cursor, calls line_input once and
// packs the result, the last key, the row and the cursor into a field_run. Result and row are
// checked apart because trimming and Esc change the returned text but not the letters shown. A
// table covers typing into an empty field; the single tests cover the length limit, starting texts
// and the blanking of the field.
struct field_run {
  std::string result;
  std::string last_key;
  std::string shown;  // the row of the field from its start column, code page 437
  int cursor_column = 0;
  bool cursor_shown = false;
};

// Each call has a console and state of its own, so nothing carries over between runs. The script
// has to end the input with Enter or Esc: script_finished is not caught here.
field_run run_field(const std::string& script, int max_length, const std::string& start_text,
                    int capitals_only = 1, int row = 25, int column = 15) {
  console::headless::headless_options o;
  o.script = script;
  console::headless::headless_host host(o);
  console::console con(host);
  verozi::verozi_state s(con);
  s.capitals_only = capitals_only;
  // line_input is given no position; the field starts where the cursor stands.
  con.locate(row, column);
  field_run r;
  r.result = verozi::line_input(s, max_length, start_text);
  r.last_key = s.last_key;
  // Reads to the end of the row, past the field itself: from column 15 that is 66 characters,
  // whatever max_length is.
  for (int c = column; c <= console::screen_columns; ++c)
    r.shown += static_cast<char>(con.screen().at(0, row, c).ch);
  r.cursor_column = con.cursor_column();
  r.cursor_shown = con.cursor_shown();
  return r;
}

// Blanks in front are kept, since the field goes on showing them: "  hus" on the screen against
// "hus" in the result.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct text_case {
  const char* what;
  const char* script;
  // 1 turns typed letters into capitals, 0 leaves them as typed.
  int capitals_only;
  const char* result;  // UTF-8
  const char* shown;   // UTF-8, the field row without trailing blanks
};

class line_input_texts : public ::testing::TestWithParam<text_case> {};

TEST_P(line_input_texts, gives_the_text_and_shows_what_was_typed) {
  const text_case& c = GetParam();
  const field_run r = run_field(c.script, 35, "", c.capitals_only);
  EXPECT_EQ(cp(c.result), r.result) << c.what;
  EXPECT_EQ(cp(c.shown), rtrim(r.shown)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    cases, line_input_texts,
    ::testing::Values(text_case{"enter on an empty field", "Enter", 1, "", ""},
                      text_case{"blanks at both ends are trimmed", "\"  hus  \" Enter", 0, "hus",
                                "  hus"},
                      text_case{"blanks only give the empty text", "\"   \" Enter", 1, "", ""},
                      text_case{"capitals of letters beyond ASCII: å ä ö ü é",
                                "\"bär café åöü\" Enter", 1, "BÄR CAFÉ ÅÖÜ", "BÄR CAFÉ ÅÖÜ"},
                      text_case{"other accented letters stay", "\"àçñ\" Enter", 1, "àçñ", "àçñ"},
                      text_case{"without capitals the text is as typed", "\"Bär café\" Enter", 0,
                                "Bär café", "Bär café"},
                      text_case{"backspace removes the last character",
                                "\"hunx\" Backspace \"d\" Enter", 1, "HUND", "HUND"},
                      text_case{"backspace on an empty text does nothing",
                                "Backspace Backspace \"a\" Enter", 1, "A", "A"},
                      text_case{"arrows, Del, F-keys, Tab and control keys change nothing",
                                "\"ab\" Left Right Up Down Del Home End F1 F2 F10 PgUp Tab code 1 "
                                "code 31 code 0 \"c\" Enter",
                                1, "ABC", "ABC"},
                      text_case{"127 and the codes above 127 are printable",
                                "code 127 code 225 code 171 Enter", 0, "⌂ß½", "⌂ß½"}),
    test_support::name_from_what{});

TEST(line_input, esc_gives_the_empty_text_and_leaves_the_letters_visible) {
  const field_run r = run_field("\"abc\" Esc", 35, "");
  EXPECT_EQ("", r.result);
  EXPECT_EQ(console::keys::esc, r.last_key);
  EXPECT_EQ("ABC", rtrim(r.shown));
  // Column 15 plus the three letters: Esc does not move the cursor back.
  EXPECT_EQ(18, r.cursor_column);
  EXPECT_TRUE(r.cursor_shown);
}

TEST(line_input, enter_ends_with_last_key_enter_and_the_cursor_behind_the_text) {
  const field_run r = run_field("\" ord \" Enter", 35, "", 1);
  EXPECT_EQ("ORD", r.result);
  EXPECT_EQ(console::keys::enter, r.last_key);
  // The screen is not redrawn after trimming: the cursor stays behind " ORD ".
  EXPECT_EQ(15 + 5, r.cursor_column);
  EXPECT_TRUE(r.cursor_shown);
}

TEST(line_input, the_36th_key_is_refused_and_one_backspace_makes_room_for_one) {
  // One key more than the field of 35 takes. In the second run Backspace leaves 34, y fills the
  // last place and z is refused.
  const std::string typed(36, 'x');
  const field_run full = run_field("\"" + typed + "\" Enter", 35, "", 0);
  EXPECT_EQ(std::string(35, 'x'), full.result);
  const field_run again = run_field("\"" + typed + "\" Backspace \"yz\" Enter", 35, "", 0);
  EXPECT_EQ(std::string(34, 'x') + "y", again.result);
  EXPECT_EQ(std::string(34, 'x') + "y", rtrim(again.shown));
}

TEST(line_input, the_starting_text_is_shown_editable_and_never_turned_into_capitals) {
  // Capitals are switched on, yet only the typed x changes; the rest of the starting text keeps
  // its small letters.
  const field_run r = run_field("Backspace \"x\" Enter", 50, "glosor.txt", 1, 25, 28);
  EXPECT_EQ("glosor.txX", r.result);
  EXPECT_EQ("glosor.txX", rtrim(r.shown));
}

TEST(line_input, a_starting_text_longer_than_the_field_is_shown_whole_and_must_shrink_first) {
  const std::string start(8, 'k');
  // At 8 characters in a field of 5, one Backspace leaves 7: still too long.
  const field_run r =
      run_field("\"a\" Backspace \"b\" Backspace Backspace Backspace \"cd\" Enter", 5, start, 0);
  // Traced: a is refused at 8 characters, Backspace leaves 7, b is refused, three more Backspaces
  // leave 4, c makes 5 and d is refused.
  EXPECT_EQ("kkkkc", r.result);
  const field_run shown = run_field("Enter", 5, start, 0);
  EXPECT_EQ(start, rtrim(shown.shown));
}

TEST(line_input, the_field_is_blanked_over_max_length_columns_first) {
  console::headless::headless_options o;
  o.script = "Enter";
  console::headless::headless_host host(o);
  console::console con(host);
  verozi::verozi_state s(con);
  con.locate(25, 1);
  // Marks columns 1 to 79 and leaves column 80 blank, so that the row shows exactly which columns
  // the field clears.
  con.write_text(std::string(79, '#'));
  con.locate(25, 28);
  verozi::line_input(s, 50, "ab");
  std::string row;
  for (int c = 1; c <= 80; ++c) row += static_cast<char>(con.screen().at(0, 25, c).ch);
  // The field covers columns 28 to 77: 27 marks stay before it, "ab" and 48 blanks fill its 50
  // columns, then the marks in 78 and 79 and the blank in 80 follow.
  EXPECT_EQ(std::string(27, '#') + "ab" + std::string(48, ' ') + "## ", row);
}

TEST(line_input, a_long_starting_text_never_wraps_past_column_80) {
  // A text from a hand-made file may be longer than the row has room for; on
  // the message line it stops at column 79, which its clearing reaches.
  const std::string start(70, 'q');
  // From column 26 the 70 letters would reach column 95. Backspace takes one from the text, and
  // the 69 left still overfill the row, so the cut affects the display and not the result.
  const field_run r = run_field("Backspace Enter", 35, start, 0, 25, 26);
  EXPECT_EQ(std::string(69, 'q'), r.result);
  EXPECT_EQ(std::string(54, 'q') + " ", r.shown);  // columns 26..79, and 80 untouched
  const field_run above = run_field("Enter", 35, start, 0, 24, 26);
  EXPECT_EQ(std::string(55, 'q'), above.shown);  // columns 26..80 on other rows
}

}  // namespace
