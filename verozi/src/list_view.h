// F8: the list view, where pairs are seen with their counters, edited and
// removed.
//
// One visit is a loop: a drawing pass over the rows the last key asked for,
// then a key. The marker and scrolling rules are the pure function
// move_marker, so that they can be checked on their own; removal and editing
// change the question list and say which rows the next pass draws.
#pragma once

#include <string>

#include "state.h"

namespace verozi {

// The state of one visit; every visit starts from these values.
struct list_view_visit {
  int top_position = 1;     // list position of the pair on row 2
  int marker_row = 2;       // 2..23
  int marked_position = 1;  // taken while drawing
  int first_row = 2;        // the rows the next drawing pass covers
  int last_row = 23;
  friend bool operator==(const list_view_visit&, const list_view_visit&) = default;
};

inline constexpr int list_first_row = 2;
inline constexpr int list_last_row = 23;
inline constexpr int list_rows = list_last_row - list_first_row + 1;

// Up, Down, PgUp or PgDn applied to the visit; false for any other key (the
// visit is then unchanged).
bool move_marker(list_view_visit& v, const std::string& key, int pair_count);

// One row of the view: question and answer in 36 columns each, then the two
// counters in 4 columns each; 80 columns in all.
std::string list_row_text(const question_pair& p);

void list_view(verozi_state& s);

}  // namespace verozi
