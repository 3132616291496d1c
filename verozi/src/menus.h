// The File and Options pull-down menus, one system of two tables.
//
// open_menus runs its own key loop inside one pass of the main loop; the
// highlighted item of each menu (menu_position) and the six settings outlive
// it in the state record.
#pragma once

#include <array>
#include <string>

#include "state.h"

namespace verozi {

// Options item 1..6's text for the setting in s (code page 437).
std::string option_text(const verozi_state& s, int item);
// All six, for the settings at start-up.
std::array<std::string, 6> initial_option_texts(const verozi_state& s);

// Opens the menu of s.chosen_action (file or options); returns with
// chosen_action none (Esc) or file with chosen_file_item 1..5, on the main
// screen with fresh status values.
void open_menus(verozi_state& s);

// Runs File item 1..5 (as open_menus chose it); another number does nothing.
void run_file_item(verozi_state& s, int item);

// Enter on Options item 1..6: the setting's next value and its item text.
void step_setting(verozi_state& s, int item);

}  // namespace verozi
