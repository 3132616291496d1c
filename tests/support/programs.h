// The programs a scenario can run, by name, each on a console in process.
#pragma once

#include <string>

#include "console/console.h"

namespace scenario {

// Runs the named program to its end; throws std::invalid_argument for an
// unknown name. Returns the program's exit status.
int run_program(const std::string& name, console::console& con);

}  // namespace scenario
