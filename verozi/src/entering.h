// F6: typing new pairs into the list, one after the other.
//
// Each cycle blanks the form, asks for a question and an answer, and asks
// whether to change them; a pair that is not to be changed is appended with
// both counters 0. An empty question or answer (or Esc) ends the entry; a
// full list ends it with the list-full message.
#pragma once

#include "state.h"

namespace verozi {

void enter_pairs(verozi_state& s);

}  // namespace verozi
