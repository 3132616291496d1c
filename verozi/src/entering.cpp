// Placeholder: entering is being built.
#include "entering.h"

namespace verozi {

void enter_pairs(verozi_state&) {}

}  // namespace verozi
