// Placeholder: printing is being built.
#include "printing.h"

namespace verozi {

void print_list(verozi_state&) {}

}  // namespace verozi
