// "Skriva ut": the list on the printer as a two-column word list under a line
// with the date and the number of pairs, and an optional heading.
//
// The page is laid out by print_page into the console's printer, which
// collects it; print_list asks for the heading and the printer's readiness,
// lays the page out and hands it to the spooler. Any printer failure is a
// console::failure that the main loop gives to error_handler (error_context 3).
#pragma once

#include <string>

#include "console/printer.h"
#include "state.h"

namespace verozi {

// The length of the longest question of the list, 0 for an empty list.
int question_width(const verozi_state& s);

// Lays out the printed page: date and count, the heading (when not empty)
// and one line per pair, the answers from column question width + 8.
void print_page(const verozi_state& s, console::printer& p, const std::string& today,
                const std::string& heading);

void print_list(verozi_state& s);

}  // namespace verozi
