// F8: the list view, where pairs are seen, edited and removed.
#pragma once

#include "state.h"

namespace verozi {

void list_view(verozi_state& s);

}  // namespace verozi
