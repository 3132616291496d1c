// Placeholder: line input is being built.
#include "line_input.h"

#include "console/keys.h"

namespace verozi {

std::string line_input(verozi_state& s, int, std::string) {
  s.last_key = console::keys::esc;
  return {};
}

}  // namespace verozi
