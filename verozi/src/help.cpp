// Placeholder: help is being built.
#include "help.h"

namespace verozi {

void show_help(verozi_state&) {}

}  // namespace verozi
