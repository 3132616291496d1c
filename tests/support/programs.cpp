#include "programs.h"

#include <array>
#include <stdexcept>

#include "main_screen.h"

namespace scenario {
namespace {

struct program_entry {
  const char* name;
  int (*run)(console::console&);
};

constexpr std::array<program_entry, 1> kPrograms = {{
    {"verozi", verozi::run_verozi},
}};

}  // namespace

int run_program(const std::string& name, console::console& con) {
  for (const auto& p : kPrograms)
    if (name == p.name) return p.run(con);
  throw std::invalid_argument("no program named " + name);
}

}  // namespace scenario
