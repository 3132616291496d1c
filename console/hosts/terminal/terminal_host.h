// The terminal host: presents the text screen in a terminal through ncursesw
// and reads its keys.
//
// Code page 437 is shown as UTF-8, also under a locale of plain ASCII; a
// locale of another character set is refused at start. The 16 foregrounds
// need a terminal with 16 colours (on 8 the bright half is shown bold). Keys
// come through get_wch: F1..F10, arrows, PgUp, PgDn, Del, Backspace, Enter and
// typed letters, mapped to the key convention and code page 437; Alt with a
// digit 1..9 or 0 gives F1 to F10 for terminals that keep F-keys for
// themselves. A terminal smaller than 80 × 25 shows a message until it grows,
// and drops the keys typed meanwhile. The terminal is restored on every way
// out, crash signals included.
#pragma once

#include <memory>

#include "console/host.h"

namespace console::terminal {

// Throws std::runtime_error when standard input or output is not a terminal.
std::unique_ptr<host> make_terminal_host();

}  // namespace console::terminal
