// verozi --sheet: a test sheet, its answer key or a mistakes sheet made from
// a list file on the command line, without the screen, to the printer (as
// "Skriva ut" prints) or into a PDF or text file.
//
// The list is read by the list file's own reader; what was written goes to
// out, a failure's message to err.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/printer.h"

namespace verozi::sheets {

// Whether the arguments ask for a sheet rather than the program.
bool is_sheet_command(const std::vector<std::string>& args);

// What a run takes from the machine; tests give their own.
struct sheet_surroundings {
  console::civil_date today;
  // The seed of a sheet for which none was given.
  std::function<std::uint64_t()> pick_seed;
  // Null: lp, through a printer of the run's own.
  console::printer* printer = nullptr;
};

// The machine's date, a seed from the system's random source, and p as the
// printer.
sheet_surroundings system_surroundings(console::printer* p);

// Makes the sheet; the exit status: 0 done, 1 failed, 2 arguments wrong.
int run_sheet_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const sheet_surroundings& around);
int run_sheet_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The options, for verozi --help.
extern const char* const sheet_usage;

}  // namespace verozi::sheets
