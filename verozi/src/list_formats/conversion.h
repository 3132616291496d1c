// verozi --import and --export: lists between other programs' files and list
// files, from the command line, without the screen.
//
// The report (what was read, skipped and written, with line numbers) goes to
// out, a failure's message to err. The list file is written by the list file's
// own writer, into new files only unless --force is given.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace verozi::list_formats {

// Whether the arguments ask for a conversion rather than the program.
bool is_conversion(const std::vector<std::string>& args);

// Runs the conversion; the exit status: 0 done, 1 failed, 2 arguments wrong.
int run_conversion(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A code page 437 text as "Versaler" would store it typed.
std::string in_capitals(const std::string& cp437);

// The options, for verozi --help.
extern const char* const conversion_usage;

}  // namespace verozi::list_formats
