// verozi's frame: start-up, the main screen and its stored copy, the small
// screen routines every action uses, and the main loop that waits for a
// function key and runs the action it chooses.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "handed_list.h"
#include "state.h"

namespace verozi {

// The form in the work area where pairs are typed in and drilled: its rows
// start in this column and are blanked this wide.
inline constexpr int form_column = 15;
inline constexpr int form_width = 40;
// The form's five rows, every other row from 7 down; each screen names what
// it writes in them.
inline constexpr std::array<int, 5> form_rows = {7, 9, 11, 13, 15};
// Row 24 shows the file name, the pair count and the error percentage; row
// 25 takes the messages and the prompts.
inline constexpr int status_row = 24;
inline constexpr int message_row = console::screen_rows;

// The texts of row 1: the main screen's keys, the two hints an action shows,
// and the list view's keys.
enum class top_bar { function_keys, esc_to_cancel, enter_to_continue, list_view_keys };

// A top bar's text, in code page 437.
const std::string& top_bar_text(top_bar bar);

// Row 1 in black on cyan: the bar's text and blanks to column 80.
void draw_top_bar(verozi_state& s, top_bar bar);
// File name from column 6, pair count at 64, percentage at 74 on the status row.
void draw_status_values(verozi_state& s);
// The main screen from its stored copy, with the status values of now.
void restore_main_screen(verozi_state& s);
// Writes text from (row, column) but never past column 80, so that a long
// text read from a file cannot wrap onto the next row (on the last row a wrap
// would scroll the whole screen). On the message line it stops at column 79:
// clearing that line leaves column 80 alone, so a character there would
// outlive the prompt.
void write_within_row(verozi_state& s, int row, int column, std::string_view text);
// 79 blanks in light grey on black on the message row; cursor to its
// column 1, hidden.
void clear_message_line(verozi_state& s);
// The screen cleared in light grey on black, and the main loop told to stop.
void end_program(verozi_state& s);
// Waits for Enter or Esc; last_key holds it.
void wait_enter_or_esc(verozi_state& s);
// Waits for J, N (small letters taken as capitals) or Esc (as "N"); last_key
// holds "J" or "N".
void ask_yes_no(verozi_state& s);

// Start-up: text mode, a cleared screen, the random source seeded, the Options
// texts set, and the main screen drawn and stored on page 1.
void start_up(verozi_state& s);
// The main loop until the program ends; returns the exit status. A first
// action runs in the first pass in place of a key's, its failures handled as
// any action's.
int main_loop(verozi_state& s, std::function<void(verozi_state&)> first_action = nullptr);

// The whole program on a console: start-up and main loop; the exit status.
// end_report gets what became of an unsaved list when a second close of the
// window ended the program (see save_before_end), for the caller to print
// once the window is gone; an end from outside throws ended_from_outside.
// A handed list is loaded first, as "Hämta" would load it.
int run_verozi(console::console& con, std::string& end_report,
               const std::optional<handed_list>& handed = std::nullopt);
// The same for runs in process: the report goes to standard error at once.
int run_verozi(console::console& con);

}  // namespace verozi
