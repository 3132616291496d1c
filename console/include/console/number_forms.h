// How numbers and texts are laid out on the screen and the printer.
//
// Pure functions: the programs build their texts with these and write them
// with console::write_text or print_text.
#pragma once

#include <string>
#include <string_view>

namespace console {

// A real made an integer: the nearest one, a half to the even neighbour
// (12.5 gives 12, 37.5 gives 38).
long round_half_even(double value);

// A number printed as an item of its own: sign place ("-" or a blank), the
// digits, one blank. 5 gives " 5 ".
std::string plain_form(long value);

// A number turned into text: sign place and digits. 5 gives " 5".
std::string text_form(long value);

// A number right-aligned in a field of `width` columns ("###" is 3, "####"
// is 4); a number too wide is written whole behind a percent sign.
std::string number_field(long value, int width);

// The 36-column text field: left-aligned, filled with blanks, cut to 36.
std::string text_field(std::string_view text, int width = 36);

// 100 × part / whole rounded half to even, the product formed without a
// 16-bit limit; 0 when whole is 0.
long percentage(long part, long whole);

}  // namespace console
