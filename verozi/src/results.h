// The results of a finished drill: the drill's error frequency and, when the
// selected pairs have a history, the averages before and after it, as numbers
// and bars; a drill without errors ends in the running "ALLA RÄTT!!" display.
//
// The figures are pure (figures_for, bar_cells); show_results draws them and
// waits, marks the results unsaved and recomputes the status line's
// percentage.
#pragma once

#include <array>

#include "drill.h"
#include "state.h"

namespace verozi {

struct result_figures {
  int drill_frequency = 0;
  bool has_history = false;  // earlier_tries above 0: the two averages exist
  int earlier_average = 0;
  int new_average = 0;
};

result_figures figures_for(const drill_run& run);

// Cells of a bar for a percentage: one per 2 %, kept within the bar's 50
// cells (an average above 100 comes only from a hand-made file).
int bar_cells(long percentage);

// The running display: its 26 cells clockwise round rows 16-20, columns
// 25-34, and what frame j (1..13) puts in cell i (0..25).
struct screen_cell {
  int row = 0;
  int column = 0;
};
const std::array<screen_cell, 26>& running_cells();
char running_character(int i, int j);  // code page 437
console::colour running_colour(int i);
void draw_running_frame(verozi_state& s, int j);

// The results screen after a drill that ended normally; back to the main
// loop after Enter or Esc (Esc only in the running display).
void show_results(verozi_state& s, const drill_run& run);

}  // namespace verozi
