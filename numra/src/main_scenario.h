// The story numra plays, and the top level that runs it: start-up, the
// scenario, the end prompt, again and again until the user quits.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "start_up.h"
#include "state.h"

namespace numra {

// The demonstration from the opening through the guessing turns to the
// success line. Leaves on Esc by scene_abandoned.
void run_scenario(numra_state& s);

// Plays numra until the user quits at the end prompt; returns the exit status
// 0. A resource file that cannot be used ends it with resource_error (and a
// foreign driver file with driver::driver_error), so that the caller can
// restore the display before reporting it. The resource files are looked for
// in `folders`, in order.
int run_numra(console::console& con,
              const std::vector<std::filesystem::path>& folders = default_resource_folders());

// run_numra with those errors caught: their text goes to `stop` and the
// status is 1, so that the caller reports them when the display is back.
int run_numra_noting_stop(console::console& con, std::string& stop);

// run_numra for runs in process: reports those errors on standard error and
// returns 1.
int run_numra_reporting(console::console& con);

}  // namespace numra
