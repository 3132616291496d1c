// The guard against losing unsaved pairs or drill results, and quitting.
//
// unsaved_state says what differs from the last save: 1 the pairs, 2 only the
// drill counters. Actions that throw the list away ask first; the program
// ended from outside (SIGHUP, SIGTERM) writes a recovery file instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "console/host.h"
#include "state.h"

namespace verozi {

// Asks whether the unsaved work may go, naming the action in last_key;
// last_key is "J" or "N" on return.
void confirm_discard(verozi_state& s);
// "Avsluta": asks when something is unsaved, then clears the screen and ends.
void quit_program(verozi_state& s);

// Where the recovery file of the list goes first: its file's name plus
// ".save", or "verozi.save" for a list without a name.
std::filesystem::path recovery_base_name(const verozi_state& s);

// A recovery file that was written, and the folders tried before it.
struct recovery_copy {
  std::filesystem::path path;
  std::string passed_over;  // "" when it went beside the list; else why not
};
// Writes the list, as a list file, to a file that did not exist before: in the
// first of these folders that takes it, the list's own, the current folder,
// the home folder, the temporary folder; there NAME.save, else NAME.save.1,
// ... Throws console::failure, naming each folder's fault, when none does.
recovery_copy write_recovery_copy(const verozi_state& s);
// The same with another first name than recovery_base_name's.
recovery_copy write_recovery_copy(const verozi_state& s, const std::filesystem::path& base);
// The same when something is unsaved; nothing otherwise.
std::optional<std::filesystem::path> write_recovery_file(const verozi_state& s);

// What became of an unsaved list when the program ends without asking.
struct end_save {
  std::string report;  // for standard error; "" when nothing was unsaved
  bool lost = false;   // no copy could be written anywhere
};
end_save save_list_before_end(const verozi_state& s);
// Its report alone.
std::string save_before_end(const verozi_state& s);
// The line for standard error that says where a recovery copy went.
std::string recovery_report(const recovery_copy& copy);

// console::terminated carried on out of run_verozi with that report, so that
// it is printed once the terminal is given back.
struct ended_from_outside : console::terminated {
  ended_from_outside(int sig, std::string report_)
      : console::terminated(sig), report(std::move(report_)) {}
  std::string report;
};

}  // namespace verozi
