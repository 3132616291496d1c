/*
 * Looks a program up by its exact name in a fixed table and runs it on the caller's console,
 * returning its status. An unlisted name throws before anything has run.
 */
#include "programs.h"

#include <array>
#include <stdexcept>

#include "main_scenario.h"
#include "main_screen.h"

namespace scenario {
namespace {

struct program_entry {
  const char* name;
  int (*run)(console::console&);
};

constexpr std::array<program_entry, 2> programs_by_name = {{
    {"verozi", verozi::run_verozi},
    {"numra", numra::run_numra_reporting},
}};

}  // namespace

int run_program(const std::string& name, console::console& con) {
  for (const auto& p : programs_by_name)
    if (name == p.name) return p.run(con);
  throw std::invalid_argument("no program named " + name);
}

}  // namespace scenario
