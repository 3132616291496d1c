// Visiting the memory column: the figure walks over, searches the cells,
// reaches in, stores or takes out a value (counting a try, or comparing the
// guess with the secret number), writes the label block on the first
// accesses and walks home.
#pragma once

#include "state.h"

namespace numra {

// Moves the body to (tx, ty) in 32, 16, 8, 4, 2 or 1 equal steps, one frame
// each: the most steps for which a step still moves at least 4 pixels.
void walk_to(numra_state& s, int tx, int ty);
// How many steps walk_to takes from (fx, fy) to (tx, ty).
int walk_steps(int fx, int fy, int tx, int ty);

// Works on the cell of scene object row cell_row (24, 25 or 26).
void access_memory_cell(numra_state& s);

}  // namespace numra
