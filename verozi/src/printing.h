// "Skriva ut": the list on the printer.
#pragma once

#include "state.h"

namespace verozi {

void print_list(verozi_state& s);

}  // namespace verozi
