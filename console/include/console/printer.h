// The printer: lines of code page 437 collected during one printout and handed
// to the system print spooler (lp, started without a shell, fed UTF-8) when
// the printout ends. The user's default printer is used, or the one that the
// PRINTER or LPDEST variables name (lp reads them itself).
//
// A spooler that does not take the job and end within the time-out (a broken
// queue, a stuck network printer, lp waiting for a password) is ended and the
// printout fails, so that the program never freezes on it. The time-out is
// 30 seconds, or CONSOLE_PRINT_TIMEOUT seconds where that is set (for tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

class printer {
 public:
  // Throws console::bad_setting for a CONSOLE_PRINT_TIMEOUT that is not a
  // finite number of seconds above 0.
  printer();

  void print_text(std::string_view cp437, bool new_line);
  // Fills with blanks up to column n (from 1), first starting a new line when
  // the line already reaches beyond n.
  void print_tab(int column);
  // The collected lines as UTF-8, each ended by CR LF, as the spooler gets them.
  std::string job_text() const;
  // Hands the job to the spooler and forgets it; throws console::failure,
  // failure_printer_missing for a spooler past the time-out. While it waits,
  // check_end is called now and then and whenever a signal cut the wait short:
  // it throws to end the program, as a wait for a key would.
  void finish(const std::function<void()>& check_end = {});
  // Forgets what was collected without printing.
  void discard();
  // The spooler command, "lp" unless a test names another one.
  void set_spooler(std::vector<std::string> argv) { spooler_ = std::move(argv); }
  void set_timeout(double seconds) { timeout_s_ = seconds; }

 private:
  std::vector<std::string> lines_;
  std::string current_;
  std::vector<std::string> spooler_{"lp", "-s"};
  double timeout_s_ = 30;
};

}  // namespace console
