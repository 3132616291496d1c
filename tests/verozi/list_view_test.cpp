// The list view's marker and scrolling rules as one table, and the row layout.
#include "list_view.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "console/cp437.h"
#include "console/keys.h"

namespace {

namespace keys = console::keys;
using verozi::list_view_visit;

// A visit with the marker on a pair and the rows of the last pass.
list_view_visit at(int top, int marker_row, int first = 2, int last = 23) {
  list_view_visit v;
  v.top_position = top;
  v.marker_row = marker_row;
  // Pairs are listed from screen row 2, so row 2 holds the top pair itself: at(1, 5) marks pair 4
  // and at(23, 5) pair 26.
  v.marked_position = top + marker_row - 2;
  v.first_row = first;
  v.last_row = last;
  return v;
}

struct move_case {
  const char* what;
  int pair_count;
  list_view_visit before;
  std::string key;
  int top, marker_row, first, last;  // after
};

class marker_moves : public ::testing::TestWithParam<move_case> {};

TEST_P(marker_moves, as_the_key_table_says) {
  const move_case& c = GetParam();
  list_view_visit v = c.before;
  // True says that the key belongs to the moves, not that anything moved: Up on pair 1 expects it
  // too, with the visit unchanged.
  EXPECT_TRUE(verozi::move_marker(v, c.key, c.pair_count)) << c.what;
  EXPECT_EQ(c.top, v.top_position) << c.what;
  EXPECT_EQ(c.marker_row, v.marker_row) << c.what;
  EXPECT_EQ(c.first, v.first_row) << c.what;
  EXPECT_EQ(c.last, v.last_row) << c.what;
}

// Rows 2 to 23 hold 22 pairs, so a page is 22. PgDn from top 1 gives top 23 when there is such a
// pair, otherwise the last pair comes on top. The marker keeps its row if a pair stands there:
// with 44 pairs row 23 is pair 23 + 21 = 44 and it stays, with 30 pairs row 15 would be pair 36
// and it goes to row 2. PgUp from top 10 would pass pair 1, so it stops there.
INSTANTIATE_TEST_SUITE_P(
    table, marker_moves,
    ::testing::Values(
        move_case{"Up moves the marker and redraws it and the row below", 30, at(1, 5), keys::up, 1,
                  4, 4, 5},
        move_case{"Up on row 2 scrolls when the top is not pair 1", 30, at(4, 2), keys::up, 3, 2, 2,
                  23},
        move_case{"Up on pair 1 does nothing, the rows stay", 30, at(1, 2, 7, 8), keys::up, 1, 2, 7,
                  8},
        move_case{"Down moves the marker and redraws the row above and it", 30, at(1, 5),
                  keys::down, 1, 6, 5, 6},
        move_case{"Down on row 23 with pairs below scrolls by one", 30, at(1, 23), keys::down, 2,
                  23, 2, 23},
        move_case{"Down on the last pair does nothing", 5, at(1, 6, 5, 6), keys::down, 1, 6, 5, 6},
        move_case{"Down on the last pair on row 23 does not scroll", 22, at(1, 23), keys::down, 1,
                  23, 2, 23},
        move_case{"PgDn with 10 pairs shows pair 10 alone, marked", 10, at(1, 5), keys::pgdn, 10, 2,
                  2, 23},
        move_case{"PgUp then shows pair 1 marked", 10, at(10, 2), keys::pgup, 1, 2, 2, 23},
        move_case{"PgDn with 60 pairs keeps the marker on row 5 (pair 26)", 60, at(1, 5),
                  keys::pgdn, 23, 5, 2, 23},
        move_case{"PgDn with 30 pairs takes the marker to row 2 (pair 23)", 30, at(1, 15),
                  keys::pgdn, 23, 2, 2, 23},
        move_case{"PgDn with 44 pairs from row 23 marks pair 44", 44, at(1, 23), keys::pgdn, 23, 23,
                  2, 23},
        move_case{"PgUp from the second screen keeps the marker row", 60, at(23, 5), keys::pgup, 1,
                  5, 2, 23},
        move_case{"PgUp below 1 goes to the top, marker on row 2", 60, at(10, 9), keys::pgup, 1, 2,
                  2, 23}),
    test_support::name_from_what{});

TEST(marker_moves, other_keys_are_not_moves_and_change_nothing) {
  for (const std::string& key :
       {keys::esc, keys::del, std::string("R"), keys::left, keys::home, keys::f8}) {
    // Rows 7 and 8 differ from the whole area 2 to 23, so a key that asked for a full redraw would
    // show.
    list_view_visit v = at(3, 7, 7, 8);
    const list_view_visit before = v;
    EXPECT_FALSE(verozi::move_marker(v, key, 40)) << keys::name_of(key);
    EXPECT_EQ(before, v) << keys::name_of(key);
  }
}

TEST(list_row_text, puts_texts_in_36_columns_and_counters_in_4) {
  using console::cp;
  // cp() makes each Swedish letter one byte, so bytes count as columns here: "blåbär" is 6 and
  // leaves 30 blanks.
  const std::string row = verozi::list_row_text({cp("blåbär"), "blueberry", 7, 1234});
  ASSERT_EQ(80u, row.size());
  EXPECT_EQ(cp("blåbär") + std::string(30, ' '), row.substr(0, 36));
  EXPECT_EQ("blueberry" + std::string(27, ' '), row.substr(36, 36));
  EXPECT_EQ("   71234", row.substr(72));
  // A text read from a file may be longer than the field: it is cut.
  const std::string long_row =
      verozi::list_row_text({std::string(40, 'q'), std::string(37, 'a'), 0, 0});
  EXPECT_EQ(std::string(36, 'q') + std::string(36, 'a') + "   0   0", long_row);
  // A counter too wide for its field stands behind a percent sign, and the
  // row still ends in column 80.
  const std::string wide = verozi::list_row_text({"", "", 12345, 10000});
  ASSERT_EQ(80u, wide.size());
  // The first counter takes six of the last eight columns with its percent sign, which leaves two
  // for "%10000": it is cut to "%1".
  EXPECT_EQ("%12345%1", wide.substr(72));
}

}  // namespace
