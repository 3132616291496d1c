// The one field through which every text is typed.
#pragma once

#include <string>

#include "state.h"

namespace verozi {

// Edits a field of max_length characters at the cursor, starting from
// input_text; returns the text trimmed of blanks, or "" after Esc.
// last_key holds the key that ended it (Enter or Esc).
std::string line_input(verozi_state& s, int max_length, std::string input_text);

}  // namespace verozi
