// Placeholder: the drill is being built.
#include "drill.h"

namespace verozi {

void drill(verozi_state&) {}

}  // namespace verozi
