// Placeholder: the guard is being built.
#include "unsaved_changes.h"

namespace verozi {

void confirm_discard(verozi_state& s) { s.last_key = "N"; }

void quit_program(verozi_state& s) {
  s.con.set_colours(7, 0);
  s.con.clear_screen();
  s.quit = true;
}

}  // namespace verozi
