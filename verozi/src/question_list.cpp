// The File actions "Hämta", "Spara" and "Nytt", the status line's error
// percentage, and the one error handler every file and printer failure
// reaches. The file format and the file system work live in list_file.cpp.
#include "question_list.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"
#include "console/failure.h"
#include "console/number_forms.h"
#include "line_input.h"
#include "list_file.h"
#include "main_screen.h"
#include "unsaved_changes.h"

namespace verozi {

using console::cp;

namespace {

constexpr int prompt_field_column = 28;

// The prompt on the message line and the field behind it; "" when cancelled.
std::string ask_file_name(verozi_state& s, const char* prompt_utf8, const std::string& start) {
  clear_message_line(s);
  s.con.write_text(cp(prompt_utf8));
  s.con.locate(message_row, prompt_field_column);
  return line_input(s, file_name_length, start);
}

// Each error_context's message on the message line.
struct context_message {
  int context;
  const char* text;  // UTF-8
};
constexpr std::array<context_message, 5> context_messages = {{
    {error_context_load_open, "Kan inte hämta filen!"},
    {error_context_save, "Kan inte skriva filen!"},
    {error_context_print, "Skrivaren ej klar!"},
    {error_context_load_records, "Felaktiga data i fil!"},
    {error_context_list_full, "Max 200 frågor!"},
}};

// The file on disk no longer holds the list: a copy goes to a recovery file
// at once, and standard error says where at the end.
void keep_copy_of_damaged(verozi_state& s, const std::filesystem::path& file) {
  std::filesystem::path base = file;
  base += ".save";
  try {
    add_end_report(s, recovery_report(write_recovery_copy(s, base)));
  } catch (const console::failure& f) {
    add_end_report(
        s, "verozi: " + file.string() +
               " skrevs bara delvis, och listan kunde inte skrivas till en fil: " + f.what());
  }
}

}  // namespace

void load_list(verozi_state& s) {
  if (s.unsaved_state > 0) {
    s.last_key = cp("hämta ny fil");
    confirm_discard(s);
    if (s.last_key == "N") return;
  }

  s.error_context = error_context_load_open;
  const std::string name = ask_file_name(s, "Hämta fil - skriv filnamn: ", "");
  if (name.empty()) return;
  const list_file::file_handle file = list_file::open_for_reading(list_file::find_existing(name));
  take_list(s, name, [&file] { return list_file::read_all(file); });
}

void take_list(verozi_state& s, const std::string& name,
               const std::function<std::string()>& read_bytes) {
  // Only now is the old list given up: a cancelled name or a failed open
  // leaves it on the screen, and it must stay guarded until it is gone.
  s.error_context = error_context_load_records;
  s.unsaved_state = 0;
  s.pair_count = 0;
  s.list_file_name.clear();
  s.list_encoding = text_encoding::cp437;
  const std::string bytes = read_bytes();
  const list_file::read_result r = list_file::parse(bytes);
  if (r.status != list_file::read_status::ok)
    throw console::failure(console::failure_bad_record,
                           "line " + std::to_string(r.bad_line) + " of the list file is no pair");
  for (std::size_t i = 0; i < r.pairs.size(); ++i) s.question_list[i + 1] = r.pairs[i];
  s.pair_count = static_cast<int>(r.pairs.size());
  s.list_encoding = r.encoding;
  if (s.pair_count > 0) s.list_file_name = name;
  recompute_error_percentage(s);
}

void save_list(verozi_state& s) {
  if (s.pair_count == 0) return;
  s.error_context = error_context_save;
  const std::string name = ask_file_name(s, "Spara fil - skriv filnamn: ", s.list_file_name);
  if (name.empty()) return;
  try {
    list_file::replace_file(list_file::find_for_save(name),
                            list_file::format(pairs_of(s), s.list_encoding));
  } catch (const list_file::written_in_part& damaged) {
    keep_copy_of_damaged(s, damaged.file);
    throw;
  }
  s.list_file_name = name;
  s.unsaved_state = 0;
}

void new_list(verozi_state& s) {
  if (s.pair_count == 0) return;
  if (s.unsaved_state > 0) {
    s.last_key = cp("tömma");
    confirm_discard(s);
    if (s.last_key == "N") return;
  }
  s.pair_count = 0;
  s.list_file_name.clear();
  s.list_encoding = text_encoding::cp437;
  s.unsaved_state = 0;
  s.error_percentage = 0;
}

void recompute_error_percentage(verozi_state& s) {
  long errors = 0;
  long tries = 0;
  for (int i = 1; i <= s.pair_count; ++i) {
    errors += pair_at(s, i).error_count;
    tries += pair_at(s, i).try_count;
  }
  // A 16-bit number like every other: only a hand-made file (more errors than
  // tries) reaches the bounds, and "%32767" or "%-32768" still ends within
  // the status line where a longer number would run on into row 25.
  s.error_percentage =
      static_cast<int>(std::clamp(console::percentage(errors, tries), -32768L, 32767L));
}

void error_handler(verozi_state& s, int failure_number) {
  s.con.beep();
  clear_message_line(s);
  std::string message = cp("Felkod:") + console::plain_form(failure_number);
  for (const auto& m : context_messages)
    if (m.context == s.error_context) message = cp(m.text);
  s.con.write_text(message + cp(" Tryck Enter."));
  // Nothing is left open to close: every file is closed where it was opened.
  if (s.error_context == error_context_load_records) {
    s.pair_count = 0;
    s.error_percentage = 0;
  }
  wait_enter_or_esc(s);
  if (s.error_context == error_context_none) {
    end_program(s);
    s.exit_status = 1;
  }
}

}  // namespace verozi
