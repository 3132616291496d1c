// F1: the three pages of help.
#pragma once

#include "state.h"

namespace verozi {

void show_help(verozi_state& s);

}  // namespace verozi
