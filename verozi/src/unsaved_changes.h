// The guard against losing unsaved pairs or drill results, and quitting.
#pragma once

#include "state.h"

namespace verozi {

// Asks whether the unsaved work may go, naming the action in last_key;
// last_key is "J" or "N" on return.
void confirm_discard(verozi_state& s);
// "Avsluta": asks when something is unsaved, then clears the screen and ends.
void quit_program(verozi_state& s);

}  // namespace verozi
