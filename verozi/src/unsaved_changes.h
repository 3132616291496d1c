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

// Where the recovery file of the list goes: its file's name plus ".save", or
// "verozi.save" for a list without a name.
std::filesystem::path recovery_base_name(const verozi_state& s);
// Writes the list, as a list file, to a recovery file that did not exist
// before (NAME.save, else NAME.save.1, ...), when something is unsaved; the
// file's name, or nothing when nothing needed saving. Throws console::failure.
std::optional<std::filesystem::path> write_recovery_file(const verozi_state& s);

// What happened to an unsaved list when the program is ended from outside, for
// standard error ("" when nothing was unsaved): the recovery file written, or
// why none could be.
std::string save_before_end(const verozi_state& s);

// console::terminated carried on out of run_verozi with that report, so that
// it is printed once the terminal is given back.
struct ended_from_outside : console::terminated {
  ended_from_outside(int sig, std::string report_)
      : console::terminated(sig), report(std::move(report_)) {}
  std::string report;
};

}  // namespace verozi
