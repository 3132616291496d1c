/*
 * Runs the program as a loop of passes over one shared state record. Start-up draws the fixed
 * frame on page 0 and copies it to page 1, and each pass begins by copying it back, so an action
 * may leave the screen in disorder. A function key then becomes chosen_action, the menus may
 * replace that choice, and dispatch runs it. Failures go to error_handler and a closed window to
 * window_closed, after which the loop goes on unless quit is set; an end from outside leaves the
 * loop and is turned into a recovery save by run_verozi.
 */
#include "main_screen.h"

#include <array>
#include <cstdio>
#include <utility>

#include "console/cp437.h"
#include "console/failure.h"
#include "console/keys.h"
#include "console/number_forms.h"
#include "console/text_screen.h"
#include "drill.h"
#include "entering.h"
#include "handed_list.h"
#include "help.h"
#include "line_input.h"
#include "list_view.h"
#include "menus.h"
#include "question_list.h"
#include "unsaved_changes.h"

namespace verozi {

using console::colour;
using console::cp;

// The enum value is the index, so the texts must stand in the order of top_bar; at() throws for a
// value outside the table.
const std::string& top_bar_text(top_bar bar) {
  static const std::array<std::string, 4> texts = {
      cp("│ F2 Fil  │   F4 Val    │ F6 Skriva in │ F8 Se/redigera │ F10 Förhör │ F1 Hjälp"),
      cp(" Tryck Esc för att avbryta"),
      cp(" Tryck Enter för fortsättning"),
      cp("│  Esc klar  │ R redigera markerad rad │ Del ta bort markerad rad ║  Fel/försök"),
  };
  return texts.at(static_cast<std::size_t>(bar));
}

namespace {

// Only labels and blanks: draw_status_values writes over the gaps, and its columns 6, 64 and 74
// must fit this text.
const std::string& status_template() {
  static const std::string text =
      cp("Fil:                                                 │ Antal:     │ Fel:   0 %  ");
  return text;
}

// Which action a key of the main loop chooses.
struct key_action {
  // A reference, not a copy: the string it names must outlive the table.
  const std::string& key;
  action chosen;
};

const std::array<key_action, 6>& function_keys() {
  static const std::array<key_action, 6> table = {{
      {console::keys::f1, action::help},
      {console::keys::f2, action::file},
      {console::keys::f4, action::options},
      {console::keys::f6, action::enter},
      {console::keys::f8, action::view},
      {console::keys::f10, action::drill},
  }};
  return table;
}

// A key outside the table gives none, which keeps main_loop waiting.
action action_for(const std::string& key) {
  for (const auto& k : function_keys())
    if (k.key == key) return k.chosen;
  return action::none;
}

void dispatch(verozi_state& s) {
  switch (s.chosen_action) {
    case action::file:
      draw_top_bar(s, top_bar::esc_to_cancel);
      run_file_item(s, s.chosen_file_item);
      break;
    case action::enter: enter_pairs(s); break;
    case action::view: list_view(s); break;
    case action::drill: drill(s); break;
    case action::help: show_help(s); break;
    // open_menus has already stepped the settings and comes back with file or none, so nothing is
    // left to do here.
    case action::options:
    case action::none: break;
  }
}

// Closing the window is "Avsluta": it asks first when something is unsaved.
void window_closed(verozi_state& s) {
  // The close may come in the middle of an action, so the question gets a fresh main screen first.
  restore_main_screen(s);
  draw_top_bar(s, top_bar::esc_to_cancel);
  try {
    quit_program(s);
  } catch (const console::close_requested&) {
    // Closed again while the question stands: the user insists on ending.
    // The unsaved list goes to a recovery file, as when the program is
    // ended from outside, instead of being lost.
    // The report waits for main(), which prints it once the window is gone,
    // as it does for an end from outside.
    const end_save saved = save_list_before_end(s);
    add_end_report(s, saved.report);
    // The user chose to end, but not to lose the list: a loss is a failure.
    if (saved.lost) s.exit_status = 1;
    end_program(s);
  }
}

}  // namespace

void draw_top_bar(verozi_state& s, top_bar bar) {
  s.con.set_colours(colour::black, colour::cyan);
  s.con.locate(1, 1);
  s.con.write_text(console::text_field(top_bar_text(bar), 80));
}

void draw_status_values(verozi_state& s) {
  s.con.set_colours(colour::black, colour::cyan);
  s.con.locate(status_row, 6);
  // The name is not padded: over a longer old name its tail would stay, hence the page copy before
  // this call in restore_main_screen.
  s.con.write_text(s.list_file_name);
  s.con.locate(status_row, 64);
  s.con.write_text(console::number_field(s.pair_count, 3));
  s.con.locate(status_row, 74);
  s.con.write_text(console::number_field(s.error_percentage, 3));
}

void restore_main_screen(verozi_state& s) {
  s.con.copy_page(1, 0);
  draw_status_values(s);
}

void write_within_row(verozi_state& s, int row, int column, std::string_view text) {
  const int last_column =
      row == message_row ? console::screen_columns - 1 : console::screen_columns;
  // Keeps room at 1 or more. At column 81 of the message row it would be 79 - 81 + 1 = -1, which
  // as a size_t is huge and would let the whole text through. At column 70 there, room is 10.
  if (column > last_column) return;
  const auto room = static_cast<std::size_t>(last_column - column + 1);
  s.con.locate(row, column);
  s.con.write_text(text.substr(0, room));
}

// Callers write their prompt straight after this, relying on the colours and the cursor position
// it leaves.
void clear_message_line(verozi_state& s) {
  s.con.set_colours(colour::light_grey, colour::black);
  s.con.locate(message_row, 1);
  s.con.write_text(std::string(79, ' '));
  s.con.locate(message_row, 1, false);
}

void end_program(verozi_state& s) {
  s.con.set_colours(colour::light_grey, colour::black);
  s.con.clear_screen();
  // Only a flag: the caller's remaining code still runs, and main_loop tests it before the next
  // restore, so the screen stays cleared.
  s.quit = true;
}

void wait_enter_or_esc(verozi_state& s) {
  s.con.show_cursor(false);
  for (;;) {
    s.last_key = s.con.wait_key();
    if (s.last_key == console::keys::enter || s.last_key == console::keys::esc) return;
  }
}

void ask_yes_no(verozi_state& s) {
  s.con.show_cursor(false);
  for (;;) {
    std::string key = capitals_of_key(s.con.wait_key());
    if (key == console::keys::esc) key = "N";
    if (key == "J" || key == "N") {
      // last_key changes only once an answer is accepted; other keys leave it as it was.
      s.last_key = key;
      return;
    }
  }
}

void start_up(verozi_state& s) {
  auto& con = s.con;
  con.set_mode(console::screen_mode::text);
  con.set_colours(colour::light_grey, colour::black);
  con.clear_screen();
  con.seed_random();
  s.option_texts = initial_option_texts(s);
  draw_top_bar(s, top_bar::function_keys);
  // The status row takes the black on cyan that draw_top_bar has just set.
  con.locate(status_row, 1, false);
  con.write_text(status_template());
  // Stored before any status value is drawn, so the copy keeps its blanks for later names and
  // numbers.
  con.copy_page(0, 1);
}

int main_loop(verozi_state& s, std::function<void(verozi_state&)> first_action) {
  while (!s.quit) {
    restore_main_screen(s);
    // draw_status_values left black on cyan behind.
    s.con.set_colours(colour::light_grey, colour::black);
    // Until an action sets its own context, a failure counts as unexplained and error_handler ends
    // the program with exit status 1.
    s.error_context = 0;
    s.chosen_action = action::none;
    s.chosen_file_item = 0;
    s.con.show_cursor(false);
    // A close can come while an action or the failure's message waits.
    try {
      try {
        if (first_action) {
          // Emptied before it runs, so that a failure or a close inside it cannot make the next
          // pass run it again.
          std::exchange(first_action, nullptr)(s);
        } else {
          while (s.chosen_action == action::none) {
            s.last_key = s.con.wait_key();
            s.chosen_action = action_for(s.last_key);
          }
          // The menus may change the choice: Esc turns it into none, and Left or Right can lead
          // from Options to a File item.
          if (s.chosen_action == action::file || s.chosen_action == action::options) open_menus(s);
          dispatch(s);
        }
      } catch (const console::failure& f) {
        error_handler(s, f.number);
      }
    } catch (const console::close_requested&) {
      window_closed(s);
    }
  }
  return s.exit_status;
}

int run_verozi(console::console& con, std::string& end_report,
               const std::optional<handed_list>& handed) {
  verozi_state s(con);
  start_up(s);
  try {
    std::function<void(verozi_state&)> first_action;
    if (handed) first_action = [&handed](verozi_state& st) { load_handed_list(st, *handed); };
    const int status = main_loop(s, std::move(first_action));
    end_report = s.end_report;
    return status;
  } catch (const console::terminated& t) {
    // Ended from outside (the terminal closed, SIGTERM): the unsaved list goes
    // to a recovery file, as terminal editors do with their buffers.
    add_end_report(s, save_before_end(s));
    // Here the report travels in the exception; end_report is filled only when main_loop returns.
    throw ended_from_outside(t.signal, s.end_report);
  }
}

int run_verozi(console::console& con) {
  std::string end_report;
  const int status = run_verozi(con, end_report);
  if (!end_report.empty()) std::fprintf(stderr, "%s\n", end_report.c_str());
  return status;
}

}  // namespace verozi
