// F10: the drill, and after it the results.
#pragma once

#include "state.h"

namespace verozi {

void drill(verozi_state& s);

}  // namespace verozi
