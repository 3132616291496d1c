// The File and Options pull-down menus, one system of two tables.
#pragma once

#include <array>
#include <string>

#include "state.h"

namespace verozi {

// The Options menu's item texts at start-up (code page 437).
std::array<std::string, 6> initial_option_texts();

// Opens the menu of s.chosen_action (file or options); returns with
// chosen_action none (Esc) or file with chosen_file_item 1..5.
void open_menus(verozi_state& s);

}  // namespace verozi
