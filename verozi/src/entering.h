// F6: typing new pairs into the list.
#pragma once

#include "state.h"

namespace verozi {

void enter_pairs(verozi_state& s);

}  // namespace verozi
