/*
 * Runs the typing of new pairs as one loop: each turn redraws the screen, holds both texts in
 * locals and touches the list only after the last prompt, so leaving midway loses just the pair in
 * hand. Pairs stored in earlier turns stay.
 */
#include "entering.h"

#include "console/cp437.h"
#include "line_input.h"
#include "main_screen.h"
#include "question_list.h"

namespace verozi {

using console::colour;
using console::cp;

namespace {

// Each prompt has its field two rows below it.
constexpr int question_prompt_row = form_rows[0];
constexpr int answer_prompt_row = form_rows[2];
constexpr int change_prompt_row = form_rows[4];

// The colours set here stay in force for the prompts and fields that follow, as ask_text sets none
// of its own.
void blank_form(verozi_state& s) {
  s.con.set_colours(colour::light_grey, colour::black);
  for (int row : form_rows) {
    s.con.locate(row, form_column, false);
    s.con.write_text(std::string(form_width, ' '));
  }
  s.con.show_cursor(false);
}

// Writes the prompt, then reads the text in the field two rows below it.
std::string ask_text(verozi_state& s, int prompt_row, const char* prompt) {
  s.con.locate(prompt_row, form_column);
  s.con.write_text(cp(prompt));
  s.con.locate(prompt_row + 2, form_column);
  return line_input(s, text_length, "");
}

}  // namespace

void enter_pairs(verozi_state& s) {
  for (;;) {
    draw_top_bar(s, top_bar::esc_to_cancel);
    draw_status_values(s);
    blank_form(s);
    // Tested before the first prompt, so that the append below cannot pass max_pairs.
    if (s.pair_count >= max_pairs) {
      s.error_context = error_context_list_full;
      error_handler(s, 0);
      return;
    }

    const std::string question = ask_text(s, question_prompt_row, "Skriv frågan:");
    // A field of blanks alone ends the entry too, since line_input trims it to nothing.
    if (question.empty()) return;
    const std::string answer = ask_text(s, answer_prompt_row, "Skriv svaret:");
    if (answer.empty()) return;

    s.con.locate(change_prompt_row, form_column);
    s.con.write_text(cp("Vill du ändra (j/n)?"));
    ask_yes_no(s);
    if (s.last_key == "J") continue;  // typed again from the start

    ++s.pair_count;
    // Numbers start at 1, so the count just raised is the new pair's own number.
    pair_at(s, s.pair_count) = question_pair{question, answer, 0, 0};
    s.unsaved_state = 1;
    recompute_error_percentage(s);
  }
}

}  // namespace verozi
