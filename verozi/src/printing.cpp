#include "printing.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/number_forms.h"
#include "line_input.h"
#include "main_screen.h"
#include "question_list.h"

namespace verozi {

using console::cp;

namespace {

// Every printed text starts in this column, so that the page has a margin.
constexpr int left_margin_column = 6;
constexpr int count_column = 34;
// Behind the longest question, two blanks at least before its answer.
constexpr int answer_offset = 8;

}  // namespace

int question_width(const verozi_state& s) {
  std::size_t width = 0;
  for (int i = 1; i <= s.pair_count; ++i) width = std::max(width, pair_at(s, i).question.size());
  return static_cast<int>(width);
}

void print_page(const verozi_state& s, console::printer& p, const std::string& today,
                const std::string& heading) {
  p.print_tab(left_margin_column);
  p.print_text(cp("Utskriftsdatum: ") + today, false);
  p.print_tab(count_column);
  p.print_text(cp("Antal: ") + console::plain_form(s.pair_count), true);
  p.print_text("", true);
  if (!heading.empty()) {
    p.print_tab(left_margin_column);
    p.print_text(heading, true);
    p.print_text("", true);
  }
  const int answer_column = question_width(s) + answer_offset;
  for (int i = 1; i <= s.pair_count; ++i) {
    p.print_tab(left_margin_column);
    p.print_text(pair_at(s, i).question, false);
    p.print_tab(answer_column);
    p.print_text(pair_at(s, i).answer, true);
  }
}

void print_list(verozi_state& s) {
  auto& con = s.con;
  s.error_context = error_context_print;

  clear_message_line(s);
  con.write_text(cp("Skriv rubrik (eller tryck bara Enter):"));
  // Esc gives an empty heading, and the printout goes on without one.
  const std::string heading = line_input(s, text_length, "");

  clear_message_line(s);
  con.write_text(cp("Är skrivaren klar (j/n)?"));
  ask_yes_no(s);
  if (s.last_key == "N") return;

  auto& printer = con.the_printer();
  printer.discard();
  print_page(s, printer, con.today_text(), heading);
  con.print_finish();
}

}  // namespace verozi
