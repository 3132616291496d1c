#include "list_view.h"

#include "console/cp437.h"
#include "console/keys.h"
#include "console/number_forms.h"
#include "line_input.h"
#include "main_screen.h"
#include "question_list.h"

namespace verozi {

using console::colour;
using console::cp;
namespace keys = console::keys;

namespace {

constexpr int edit_prompt_column = 10;

void draw_rows(list_view_visit& v, int first, int last) {
  v.first_row = first;
  v.last_row = last;
}

// Draws the rows first_row..last_row and notes the marked position.
void drawing_pass(verozi_state& s, list_view_visit& v) {
  auto& con = s.con;
  int row = v.first_row - 1;
  for (int position = v.top_position + v.first_row - 2; position <= s.pair_count; ++position) {
    ++row;
    if (row > v.last_row) break;
    con.locate(row, 1, false);
    if (row == v.marker_row) {
      con.set_colours(colour::black, colour::light_grey);
      v.marked_position = position;
    } else {
      con.set_colours(colour::light_grey, colour::black);
    }
    con.write_text(list_row_text(pair_at(s, position)));
  }
  clear_message_line(s);
  con.write_text(cp("Rad:") + console::plain_form(v.marked_position));
  con.set_colours(colour::light_grey, colour::black);
  for (int r = row + 1; r <= v.last_row; ++r) {
    con.locate(r, 1, false);
    con.write_text(std::string(console::screen_columns, ' '));
  }
  con.show_cursor(false);
}

// Del: asks, then closes the gap; false when the list is now empty.
bool remove_marked(verozi_state& s, list_view_visit& v) {
  clear_message_line(s);
  s.con.write_text(cp("Ta bort markerad rad - är du säker (j/n)?"));
  ask_yes_no(s);
  clear_message_line(s);
  if (s.last_key != "J") return true;

  for (int p = v.marked_position; p < s.pair_count; ++p) pair_at(s, p) = pair_at(s, p + 1);
  pair_at(s, s.pair_count) = question_pair{};
  --s.pair_count;
  s.unsaved_state = 1;
  recompute_error_percentage(s);
  if (s.pair_count == 0) return false;

  if (s.pair_count < v.marked_position) {
    // The last pair went: the marker follows the list's new end.
    if (v.marker_row > list_first_row) {
      --v.marker_row;
    } else if (v.top_position > 1) {
      --v.top_position;
    }
  }
  draw_rows(v, v.marker_row, list_last_row);
  draw_status_values(s);
  return true;
}

// R: a new question and answer for the marked pair, or no change at all.
void edit_marked(verozi_state& s, list_view_visit& v) {
  auto& con = s.con;
  question_pair& p = pair_at(s, v.marked_position);
  draw_rows(v, v.marker_row, v.marker_row);

  con.set_colours(colour::light_grey, colour::black);
  con.locate(message_row, edit_prompt_column);
  con.write_text(cp("- skriv frågan: "));
  const std::string question = line_input(s, text_length, p.question);
  if (question.empty()) return;

  // A question from a hand-made file may be longer than the answer's field;
  // its tail must not stand behind the answer as if it belonged to it.
  con.locate(message_row, edit_prompt_column);
  con.write_text(std::string(console::screen_columns - edit_prompt_column, ' '));
  con.locate(message_row, edit_prompt_column);
  con.write_text(cp("- skriv svaret: "));
  const std::string answer = line_input(s, text_length, p.answer);
  if (answer.empty()) return;

  p.question = question;
  p.answer = answer;
  // The old counters belonged to another pair.
  p.error_count = 0;
  p.try_count = 0;
  s.unsaved_state = 1;
  recompute_error_percentage(s);
  draw_status_values(s);
}

}  // namespace

std::string list_row_text(const question_pair& p) {
  std::string row = console::text_field(p.question, 36) + console::text_field(p.answer, 36) +
                    console::number_field(p.error_count, 4) + console::number_field(p.try_count, 4);
  // A counter too wide for its field (possible only in a hand-made file) would
  // push the row past column 80 and onto the next row, or from row 23 into
  // the status line.
  row.resize(console::screen_columns, ' ');
  return row;
}

bool move_marker(list_view_visit& v, const std::string& key, int pair_count) {
  if (key == keys::up) {
    if (v.marker_row > list_first_row) {
      --v.marker_row;
      draw_rows(v, v.marker_row, v.marker_row + 1);
    } else if (v.top_position > 1) {
      --v.top_position;
      draw_rows(v, list_first_row, list_last_row);
    }
    return true;
  }
  if (key == keys::down) {
    if (v.top_position + v.marker_row - 2 < pair_count) {
      if (v.marker_row < list_last_row) {
        ++v.marker_row;
        draw_rows(v, v.marker_row - 1, v.marker_row);
      } else {
        ++v.top_position;
        draw_rows(v, list_first_row, list_last_row);
      }
    }
    return true;
  }
  if (key == keys::pgdn) {
    v.top_position += list_rows;
    if (v.top_position > pair_count) {
      v.top_position = pair_count;
      v.marker_row = list_first_row;
    }
    // Where the marker's row would fall behind the list, it goes to the top.
    if (v.marked_position > pair_count - list_rows) v.marker_row = list_first_row;
    draw_rows(v, list_first_row, list_last_row);
    return true;
  }
  if (key == keys::pgup) {
    v.top_position -= list_rows;
    if (v.top_position < 1) {
      v.top_position = 1;
      v.marker_row = list_first_row;
    }
    draw_rows(v, list_first_row, list_last_row);
    return true;
  }
  return false;
}

void list_view(verozi_state& s) {
  if (s.pair_count == 0) return;
  auto& con = s.con;
  draw_top_bar(s, top_bar::list_view_keys);
  con.set_colours(colour::light_grey, colour::black);
  list_view_visit v;
  for (;;) {
    drawing_pass(s, v);
    const std::string key = con.wait_key();
    con.drop_typed_ahead();
    s.last_key = key;
    if (key == keys::esc) return;
    if (move_marker(v, key, s.pair_count)) continue;
    if (key == keys::del) {
      if (!remove_marked(s, v)) return;
    } else if (key == "R" || key == "r") {
      edit_marked(s, v);
    }
  }
}

}  // namespace verozi
