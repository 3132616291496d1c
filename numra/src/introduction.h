// The introduction page: what the demonstration is and how to take part.
#pragma once

#include "state.h"

namespace numra {

// Clears the screen and writes the page in light green from row 1; the wait
// for Enter belongs to the start-up.
void show_introduction(numra_state& s);

}  // namespace numra
