/*
 * Turns the counters of a finished drill into percentages, draws them as numbers and bars, and
 * then waits for the user. show_results drives the screen from the figures that figures_for gives
 * it. A drill with errors waits for Enter or Esc, and one without errors runs a text round a ring
 * of cells until Esc. A frame of that display depends on nothing but its number j, so no state is
 * kept between frames.
 */
#include "results.h"

#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/number_forms.h"
#include "main_screen.h"
#include "question_list.h"

namespace verozi {

using console::colour;
using console::cp;

namespace {

constexpr int bar_column = 29;
constexpr int bar_width = 50;  // cells for 100 %
constexpr char full_block = '\xDB';
constexpr char dark_shade = '\xB2';
constexpr double frame_pause_s = 0.1;

// One period is 13 characters and the text holds two, so an index up to 12 + 12 = 24 stays inside
// it. Both counts rely on code page 437, where Ä is one byte.
const std::string& running_text() {
  static const std::string text = cp("ALLA RÄTT!!  ALLA RÄTT!!  ");
  return text;
}

// Paints the whole bar green and then the error share over its left end: 30 % gives 15 red cells
// and leaves 35 green.
void draw_bar(verozi_state& s, int row, long percentage) {
  auto& con = s.con;
  con.set_colours(colour::light_green, colour::black);
  con.locate(row, bar_column);
  con.write_text(std::string(bar_width, full_block));
  con.set_colours(colour::light_red, colour::black);
  con.locate(row, bar_column);
  con.write_text(std::string(static_cast<std::size_t>(bar_cells(percentage)), dark_shade));
}

// Plays until Esc; every other key is dropped. Frames follow each other 0.1 s
// apart, measured from the end of the previous wait (the first ends at once).
void run_all_right(verozi_state& s) {
  auto& con = s.con;
  double deadline_s = con.monotonic_seconds();
  for (int j = 1;; j = j % 13 + 1) {
    draw_running_frame(s, j);
    // Not covered by the wait below: a host may give no key from a wait whose
    // deadline has passed (the terminal's does), as the first frame's has and
    // any frame's has when drawing took longer than the pause.
    if (con.poll_key() == console::keys::esc) return;
    // A key other than Esc goes back to waiting for the same deadline, so held keys do not speed
    // up the frames.
    for (;;) {
      const std::string key = con.wait_key_until(deadline_s);
      if (key == console::keys::esc) return;
      if (key.empty()) break;
    }
    deadline_s = con.monotonic_seconds() + frame_pause_s;
  }
}

}  // namespace

result_figures figures_for(const drill_run& run) {
  result_figures f;
  f.drill_frequency = static_cast<int>(console::percentage(run.drill_errors, run.drill_tries));
  f.has_history = run.earlier_tries > 0;
  if (f.has_history) {
    f.earlier_average =
        static_cast<int>(console::percentage(run.earlier_errors, run.earlier_tries));
    // Pools the counters instead of averaging two percentages: 10 errors in 100 tries and then 5
    // in 10 give 15 in 110, about 14 %, not 30 %.
    f.new_average = static_cast<int>(console::percentage(run.earlier_errors + run.drill_errors,
                                                         run.earlier_tries + run.drill_tries));
  }
  return f;
}

// Clamps before halving, so 37 gives 18, 130 gives 50 and a negative value gives 0; draw_bar casts
// the result to an unsigned length.
int bar_cells(long percentage) {
  return static_cast<int>(std::clamp(percentage, 0L, 2L * bar_width) / 2);
}

const std::array<screen_cell, 26>& running_cells() {
  // The four sides give 10 + 4 + 9 + 3 = 26 cells; each side leaves out corners already taken.
  static const std::array<screen_cell, 26> cells = [] {
    std::array<screen_cell, 26> c{};
    std::size_t i = 0;
    for (int column = 25; column <= 34; ++column) c[i++] = {16, column};
    for (int row = 17; row <= 20; ++row) c[i++] = {row, 34};
    for (int column = 33; column >= 25; --column) c[i++] = {20, column};
    for (int row = 19; row >= 17; --row) c[i++] = {row, 25};
    return c;
  }();
  return cells;
}

// Cell i shows in the next frame what cell i + 1 shows now, so the text runs against the cell
// order. The period of 13 goes twice into 26 cells, which hides the seam between cells 25 and 0.
char running_character(int i, int j) {
  return running_text()[static_cast<std::size_t>(i % 13 + j - 1)];
}

console::colour running_colour(int i) {
  return static_cast<colour>(console::colour_number(colour::light_blue) + i % 7);
}

void draw_running_frame(verozi_state& s, int j) {
  auto& con = s.con;
  const auto& cells = running_cells();
  for (int i = 0; i < 26; ++i) {
    const screen_cell& c = cells[static_cast<std::size_t>(i)];
    con.set_colours(running_colour(i), colour::black);
    con.locate(c.row, c.column, false);
    con.write_text(std::string(1, running_character(i, j)));
  }
}

void show_results(verozi_state& s, const drill_run& run) {
  auto& con = s.con;
  // Only 0 changes; another value is left as it is.
  if (s.unsaved_state == 0) s.unsaved_state = 2;
  restore_main_screen(s);
  draw_top_bar(s, top_bar::esc_to_cancel);

  const result_figures f = figures_for(run);
  con.set_colours(colour::light_grey, colour::black);
  con.locate(3, 25);
  con.write_text("RESULTAT");
  if (s.ask_all == 0 && f.has_history) {
    con.locate(4, 10);
    con.write_text(cp("Medelvärdena gäller aktuellt urval av frågor."));
  }
  con.locate(6, 1);
  con.write_text("   Felfrekvens i detta");
  con.locate(7, 1);
  con.write_text(cp("   förhör:              ") + console::number_field(f.drill_frequency, 3));
  if (f.has_history) {
    con.locate(10, 4);
    con.write_text(cp("Tidigare medelvärde: ") + console::number_field(f.earlier_average, 3));
    con.locate(13, 4);
    con.write_text(cp("Nytt medelvärde:     ") + console::number_field(f.new_average, 3));
  }
  draw_bar(s, 7, f.drill_frequency);
  if (f.has_history) {
    draw_bar(s, 10, f.earlier_average);
    draw_bar(s, 13, f.new_average);
  }

  if (run.drill_errors > 0) wait_enter_or_esc(s);
  else run_all_right(s);
  recompute_error_percentage(s);
}

}  // namespace verozi
