// The question list and the list file: loading, saving, clearing, the
// status line's error percentage, and the one error handler.
#pragma once

#include "state.h"

namespace verozi {

// "Hämta", "Spara", "Nytt": the File actions, from the main loop.
void load_list(verozi_state& s);
void save_list(verozi_state& s);
void new_list(verozi_state& s);
// error_percentage from the whole list.
void recompute_error_percentage(verozi_state& s);
// Reports a failure (by its number) as error_context says, waits for Enter or
// Esc and returns to the main loop; ends the program when nothing explains it.
void error_handler(verozi_state& s, int failure_number);

}  // namespace verozi
