// Placeholder: the list view is being built.
#include "list_view.h"

namespace verozi {

void list_view(verozi_state&) {}

}  // namespace verozi
