// The printer: lines of code page 437 collected during one printout and handed
// to the system print spooler (lp, started without a shell, fed UTF-8) when
// the printout ends. The user's default printer is used, or the one that the
// PRINTER or LPDEST variables name (lp reads them itself).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console {

class printer {
 public:
  void print_text(std::string_view cp437, bool new_line);
  // Fills with blanks up to column n (from 1), first starting a new line when
  // the line already reaches beyond n.
  void print_tab(int column);
  // The collected lines as UTF-8, each ended by CR LF, as the spooler gets them.
  std::string job_text() const;
  // Hands the job to the spooler and forgets it; throws console::failure.
  void finish();
  // Forgets what was collected without printing.
  void discard();
  // The spooler command, "lp" unless a test names another one.
  void set_spooler(std::vector<std::string> argv) { spooler_ = std::move(argv); }

 private:
  std::vector<std::string> lines_;
  std::string current_;
  std::vector<std::string> spooler_{"lp", "-s"};
};

}  // namespace console
