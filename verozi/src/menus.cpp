// Placeholder: the menus are being built.
#include "menus.h"

#include "console/cp437.h"

namespace verozi {

std::array<std::string, 6> initial_option_texts() {
  using console::cp;
  return {cp("Förhör alla"), cp("Normalt förhör"), cp("Antal försök: 1"), cp("Uppr. vid fel: 1"),
          cp("Kölängd: 10"), cp("Versaler")};
}

void open_menus(verozi_state& s) { s.chosen_action = action::none; }

}  // namespace verozi
