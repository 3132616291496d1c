#pragma once

namespace console::window {

// Xlib ends the whole process on any protocol error unless told otherwise.
// SDL can send a wake-up message to its window just as the window goes away
// (seen when a program ends under load; the error then surfaces as SDL closes
// the display), and a drill with unsaved pairs must not die of that. Called
// before SDL opens its X display, so that SDL keeps this handler as the one to
// fall back on and puts it back when it closes: errors are reported on
// standard error and the program goes on.
void report_x_errors_instead_of_exiting();

}  // namespace console::window
