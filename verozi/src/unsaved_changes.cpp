// The guard against losing unsaved pairs or drill results, "Avsluta", and the
// recovery file written when the program is ended from outside.
#include "unsaved_changes.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/failure.h"
#include "list_file.h"
#include "main_screen.h"

namespace verozi {

using console::cp;

// The action's words come in through last_key and the answer goes out through it, so a caller sets
// last_key first and reads "J" or "N" from it afterwards.
void confirm_discard(verozi_state& s) {
  // Copied before anything else, since ask_yes_no puts the answer in last_key and the words are
  // still needed for the question.
  const std::string action_words = s.last_key;
  clear_message_line(s);
  s.con.write_text(cp(s.unsaved_state == 1 ? "Du har inte sparat de senaste ändringarna."
                                           : "Du har inte sparat de senaste resultaten."));
  s.con.write_text(cp(" Vill du ändå ") + action_words + cp(" (j/n)?"));
  ask_yes_no(s);
}

void quit_program(verozi_state& s) {
  if (s.unsaved_state == 0) {
    end_program(s);
    return;
  }
  // Completes the question as "Vill du ändå avsluta (j/n)?".
  s.last_key = cp("avsluta");
  confirm_discard(s);
  if (s.last_key == "J") end_program(s);
}

std::filesystem::path recovery_base_name(const verozi_state& s) {
  if (s.list_file_name.empty()) return "verozi.save";
  // Beside the list's file as a save would find it; the typed name otherwise.
  std::filesystem::path list;
  try {
    list = list_file::find_for_save(s.list_file_name);
  } catch (const console::failure&) {
    // The typed name is code page 437, while the path is built from UTF-8.
    list = console::cp437_to_utf8(s.list_file_name);
  }
  // Appended, not put in place of the extension: glosor.txt gives glosor.txt.save.
  list += ".save";
  return list;
}

namespace {

namespace fs = std::filesystem;

// An unset or empty HOME falls back on the user's passwd entry; an empty path means neither gave a
// folder, and recovery_folders skips it.
fs::path home_folder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return {};
}

fs::path temp_folder() {
  // With an error code the lookup reports a bad temporary folder instead of throwing, and /tmp is
  // used.
  std::error_code ec;
  fs::path p = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : p;
}

// The folders in the order they are tried, each once, however it is spelled.
std::vector<fs::path> recovery_folders(const fs::path& own) {
  std::vector<fs::path> folders;
  std::vector<fs::path> seen;
  for (const fs::path& f :
       {own.empty() ? fs::path(".") : own, fs::path("."), home_folder(), temp_folder()}) {
    if (f.empty()) continue;
    std::error_code ec;
    // Compared in resolved form but kept as spelled: for a list in /a with /a also the current
    // folder, "." resolves to /a and is dropped. A folder that cannot be resolved is compared as
    // it stands.
    fs::path key = fs::weakly_canonical(f, ec);
    if (ec) key = f;
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    folders.push_back(f);
  }
  return folders;
}

// The first free name of NAME.save, NAME.save.1, ... in one folder, written;
// nothing when all are taken. Throws console::failure for any other fault.
std::optional<fs::path> write_in_folder(const fs::path& folder, const fs::path& name,
                                        std::string_view bytes) {
  // Tries NAME.save, then .1 up to .999; a false from create_new_file moves on to the next number,
  // while a failure leaves the loop and gives up this folder.
  for (int n = 0; n < 1000; ++n) {
    // In the current folder the bare name is kept, without a leading "./".
    fs::path candidate = folder == "." ? name : folder / name;
    if (n > 0) candidate += "." + std::to_string(n);
    if (list_file::create_new_file(candidate, bytes)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

recovery_copy write_recovery_copy(const verozi_state& s) {
  return write_recovery_copy(s, recovery_base_name(s));
}

recovery_copy write_recovery_copy(const verozi_state& s, const fs::path& base) {
  // Formatted once, ahead of the folder loop, so a failure here goes straight to the caller and is
  // not counted against a folder.
  const std::string bytes = list_file::format(pairs_of(s), s.list_encoding);
  std::string faults;
  for (const fs::path& folder : recovery_folders(base.parent_path())) {
    std::string fault;
    try {
      // faults holds only the folders before this one, so it is empty when the first folder took
      // the file.
      if (auto written = write_in_folder(folder, base.filename(), bytes)) return {*written, faults};
      fault = "no free name in " + folder.string();
    } catch (const console::failure& f) {
      fault = f.what();
    }
    faults += (faults.empty() ? "" : "; ") + fault;
  }
  throw console::failure(console::failure_access, faults);
}

std::optional<std::filesystem::path> write_recovery_file(const verozi_state& s) {
  // A list emptied of its pairs gives no file, even when that change is unsaved.
  if (s.unsaved_state == 0 || s.pair_count == 0) return std::nullopt;
  return write_recovery_copy(s).path;
}

std::string recovery_report(const recovery_copy& copy) {
  std::string report = "verozi: listan var inte sparad; den finns nu i " + copy.path.string();
  if (!copy.passed_over.empty()) report += " (" + copy.passed_over + ")";
  return report;
}

// Turns a console::failure into a report with lost set, so the caller can tell a failed copy from
// nothing to save, which gives an empty report and lost false.
end_save save_list_before_end(const verozi_state& s) {
  if (s.unsaved_state == 0 || s.pair_count == 0) return {};
  try {
    return {recovery_report(write_recovery_copy(s)), false};
  } catch (const console::failure& f) {
    return {std::string("verozi: listan var inte sparad och kunde inte skrivas till en fil: ") +
                f.what(),
            true};
  }
}

std::string save_before_end(const verozi_state& s) { return save_list_before_end(s).report; }

}  // namespace verozi
