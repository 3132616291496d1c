// The signals that end a program (SIGTERM, SIGHUP, SIGINT, SIGQUIT), as the
// terminal and the window hosts both take them: the handler only notes the
// signal, and the host's next wait throws `terminated` out to the program,
// which may save what would be lost. No SA_RESTART: a blocked read or wait
// returns, so that a signal is seen at once.
#pragma once

namespace console::end_signals {

void install();

// Throws terminated for a signal noted since the last check; returns
// otherwise.
void throw_if_pending();

}  // namespace console::end_signals
