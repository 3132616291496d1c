// The guard against losing unsaved pairs or drill results, "Avsluta", and the
// recovery file written when the program is ended from outside.
#include "unsaved_changes.h"


#include "console/cp437.h"
#include "console/failure.h"
#include "list_file.h"
#include "main_screen.h"

namespace verozi {

using console::cp;

void confirm_discard(verozi_state& s) {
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
    list = console::cp437_to_utf8(s.list_file_name);
  }
  list += ".save";
  return list;
}

std::optional<std::filesystem::path> write_recovery_file(const verozi_state& s) {
  if (s.unsaved_state == 0 || s.pair_count == 0) return std::nullopt;
  const std::string bytes = list_file::format(pairs_of(s));
  const std::filesystem::path base = recovery_base_name(s);
  // Never over an existing file: the next free of NAME.save, NAME.save.1, ...
  for (int n = 0; n < 1000; ++n) {
    std::filesystem::path candidate = base;
    if (n > 0) candidate += "." + std::to_string(n);
    if (list_file::create_new_file(candidate, bytes)) return candidate;
  }
  throw console::failure(console::failure_access, "no free name beside " + base.string());
}

std::string save_before_end(const verozi_state& s) {
  try {
    const auto written = write_recovery_file(s);
    if (!written) return {};
    return "verozi: listan var inte sparad; den finns nu i " + written->string();
  } catch (const console::failure& f) {
    return std::string("verozi: listan var inte sparad och kunde inte skrivas till en fil: ") +
           f.what();
  }
}

}  // namespace verozi
