/*
 * Clears the screen and writes the Swedish opening text in light green on black, row by row.
 */
#include "introduction.h"

#include <array>

#include "console/cp437.h"

namespace numra {

using console::colour;

namespace {

constexpr colour introduction_colour = colour::light_green;

// The count must match the rows: too many do not compile, and too few leave null pointers at the
// end for the loop below to pass on.
constexpr std::array<const char*, 17> introduction_rows = {
    "",
    "             DEMONSTRATION AV NUMRA-PROGRAMMET",
    "",
    "    Vi skall nu se hur numra-programmet fungerar, och vad",
    "    som händer i datorn när det körs.",
    "",
    "    Du skall knappa in dina gissningar som vanligt, fast du",
    "    fått se datorns slumptal. Förslagsvis kan du göra först en",
    "    felaktig 'gissning' och sedan skriva det rätta talet.",
    "",
    "    Försök hela tiden att se hur de olika instruktionerna i",
    "    programmet får datorn att arbeta.",
    "",
    "    Tryck ESC under programmets gång om du vill börja om",
    "    eller avsluta.",
    "",
    "    Tryck ENTER för att börja.",
};

}  // namespace

// Returns once the text is written, without waiting for the ENTER it asks for.
void show_introduction(numra_state& s) {
  s.con.clear_screen();
  s.con.set_colours(introduction_colour, colour::black);
  for (const char* row : introduction_rows) s.con.write_text(console::cp(row), true);
}

}  // namespace numra
