// The guessing game as the demonstration shows it: the rolled secret number,
// the output area that the figure types into, the guesses read from the
// keyboard and the number card.
//
// The output area is text rows 1..6, columns 26..65; output_lines keeps what
// each row shows so that the area can scroll.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state.h"

namespace numra {

// The longest guess line: two rows of the output area, "? " and 38
// characters on the prompt's row, 40 on the next. Both rows are kept for a
// scroll (output_lines), so a long guess stays on the monitor.
inline constexpr std::size_t guess_line_limit = 78;

void roll_secret_number(numra_state& s);
void type_text(numra_state& s);
void next_output_row(numra_state& s);
void take_guess(numra_state& s);
void show_card_number(numra_state& s);

// The one item of a typed line (blanks trimmed, a quoted text without its
// quotes), or nothing when a comma outside quotes makes it more than one.
std::optional<std::string> single_item(std::string_view line);
// The guess an item stands for: its first four characters read as a decimal
// number, floored; 0 for no number or one outside 0..999.
std::int16_t guess_from_item(std::string_view item);
// The same, and whether the item was a number from 0 to 999 at all (a guess
// of 0 may be either), for the words beside the picture.
struct guess_reading {
  std::int16_t value = 0;
  bool in_range = false;
};
guess_reading read_guess(std::string_view item);

}  // namespace numra
