// A desktop start is handed no list: its lists come through "Hämta". The
// page's build has its own source (web/handed_list.cpp).
#include "handed_list.h"

namespace verozi {

std::optional<handed_list> list_handed_at_start() { return std::nullopt; }

}  // namespace verozi
