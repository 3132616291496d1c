// The one field through which every text is typed.
//
// The caller writes its prompt and leaves the cursor where the field begins;
// line_input draws the field there in the current colours, echoes the keys,
// applies the capitals setting and hands back the finished text, with the key
// that ended it in last_key.
#pragma once

#include <string>

#include "state.h"

namespace verozi {

// The longest question, answer, drill answer or printout heading the field
// takes.
inline constexpr int text_length = 35;

// Edits a field of max_length characters at the cursor, starting from
// input_text; returns the text trimmed of blanks, or "" after Esc.
// last_key holds the key that ended it (Enter or Esc).
std::string line_input(verozi_state& s, int max_length, std::string input_text);

// A key as "Versaler" turns it: a..z and å ä ö ü é into capitals, everything
// else (extended keys included) unchanged.
std::string capitals_of_key(std::string key);

// The text without blanks (character 32) at either end.
std::string trim_blanks(const std::string& text);

}  // namespace verozi
