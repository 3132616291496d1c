// What the window host does about X going away or misbehaving. Xlib ends the
// whole process on any protocol error and on a broken connection unless told
// otherwise; here a drill with unsaved pairs must end as at a hang-up
// instead, with its recovery file.
#pragma once

#include <SDL_syswm.h>

namespace console::window {

// SDL can send a wake-up message to its window just as the window goes away
// (seen when a program ends under load; the error then surfaces as SDL closes
// the display), and a drill with unsaved pairs must not die of that. Called
// before SDL opens its X display, so that SDL keeps this handler as the one to
// fall back on and puts it back when it closes: errors are reported on
// standard error and the program goes on. A broken connection (the server
// ended, the session logged out, the client killed) is said on standard error
// and, once end_at_hang_up_when_x_goes(true), thrown out of the Xlib call
// that finds it as terminated(SIGHUP), as when a terminal closes: the program
// saves what it would lose and ends. Outside that (at start, at the end) the
// process ends with status 1, as nothing waits to be saved there.
void report_x_errors_instead_of_exiting();
void end_at_hang_up_when_x_goes(bool on);

// Whether the connection to X broke: nothing of SDL's video may be called
// after that, not even to close it.
bool x_connection_lost();

// The program's own window: errors about it are those of a window that
// another program destroyed (they come until its destruction is seen), and
// nothing is said of them.
void own_window(unsigned long id);

// Whether an X event that SDL passed on says that window `id` was destroyed.
bool destroys_window(const SDL_SysWMmsg* msg, unsigned long id);

}  // namespace console::window
