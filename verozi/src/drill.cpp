#include "drill.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/number_forms.h"
#include "line_input.h"
#include "main_screen.h"
#include "results.h"

namespace verozi {

using console::colour;
using console::cp;

namespace {

int& mark_of(drill_run& run, int k) { return run.drill_mark[static_cast<std::size_t>(k)]; }
int& queue_at(drill_run& run, int position) {
  return run.drill_queue[static_cast<std::size_t>(position)];
}

// A counter at the top of its 16-bit range stays there: wrapping would turn a
// long history into a negative one, and the list file would keep it.
void raise_counter(std::int16_t& counter) {
  if (counter < INT16_MAX) ++counter;
}

// A pair counts as having errors only with a count of at least one; a
// negative count (possible only in a hand-made file) counts as none, so every
// pair left after the first cut has a level it can be dropped at.
bool has_errors(const question_pair& p) { return p.error_count >= 1; }

// So many draws without meeting a free pair happen with a sound random source
// practically never (with 1 of 200 pairs free: about e^-500); a broken one must
// still not hang the drill.
constexpr int draws_before_giving_up = 100000;

}  // namespace

int pair_for_real(float u, int pair_count) {
  if (pair_count < 1) return 1;
  if (!(u > 0.0f)) return 1;  // zero, negatives and NaN
  const double k = std::floor(static_cast<double>(u) * pair_count) + 1.0;
  if (k >= pair_count) return pair_count;
  return static_cast<int>(k);
}

int draw_pair(drill_run& run, int pair_count, const random_source& random) {
  int k = 1;
  for (int n = 0; n < draws_before_giving_up; ++n) {
    k = pair_for_real(random(), pair_count);
    if (mark_of(run, k) == 0) {
      mark_of(run, k) = 1;
      return k;
    }
  }
  for (int step = 1; step <= pair_count; ++step) {
    const int j = (k - 1 + step) % pair_count + 1;
    if (mark_of(run, j) == 0) {
      mark_of(run, j) = 1;
      return j;
    }
  }
  throw std::logic_error("draw_pair: no free pair left");
}

bool select_pairs(drill_run& run, const verozi_state& s) {
  const int n = std::clamp(s.pair_count, 0, max_pairs);
  run.drill_mark.fill(0);
  run.remaining = n;
  if (s.ask_all == 0) {
    for (int k = 1; k <= n; ++k)
      if (!has_errors(pair_at(s, k))) {
        mark_of(run, k) = 1;
        --run.remaining;
      }
    // "remaining above a third of the whole list", without a real.
    const auto above_third = [&] { return 3 * run.remaining > n; };
    int level = 0;
    while (above_third() && run.remaining > 5) {
      // Every free pair stands above the levels passed so far; levels that no
      // free pair stands at would drop nothing, so go straight to the lowest.
      int next = INT_MAX;
      for (int k = 1; k <= n; ++k)
        if (mark_of(run, k) == 0)
          next = std::min(next, static_cast<int>(pair_at(s, k).error_count));
      level = next;
      for (int k = 1; k <= n; ++k) {
        if (mark_of(run, k) == 0 && pair_at(s, k).error_count == level) {
          mark_of(run, k) = 1;
          --run.remaining;
        }
        if (!above_third() || run.remaining < 6) break;
      }
    }
  }
  run.selected = run.remaining;
  run.earlier_errors = 0;
  run.earlier_tries = 0;
  for (int k = 1; k <= n; ++k)
    if (mark_of(run, k) == 0) {
      run.earlier_errors += pair_at(s, k).error_count;
      run.earlier_tries += pair_at(s, k).try_count;
    }
  return run.remaining > 0;
}

void fill_queue(drill_run& run, const verozi_state& s, const random_source& random) {
  run.queue_fill = std::min(std::clamp(s.queue_length, 1, max_pairs), run.remaining);
  for (int position = 1; position <= run.queue_fill; ++position)
    queue_at(run, position) = draw_pair(run, s.pair_count, random);
}

queue_move queue_step(drill_run& run, const verozi_state& s, const random_source& random) {
  const int k = queue_at(run, 1);
  for (int position = 1; position < run.queue_fill; ++position)
    queue_at(run, position) = queue_at(run, position + 1);
  if (mark_of(run, k) > 1) {
    queue_at(run, run.queue_fill) = k;
    return queue_move::sent_back;
  }
  --run.remaining;
  if (run.queue_fill <= run.remaining) {
    // Some selected pair has not been in the queue yet: it takes the free place.
    queue_at(run, run.queue_fill) = draw_pair(run, s.pair_count, random);
  } else {
    queue_at(run, run.queue_fill) = 0;
    --run.queue_fill;
  }
  return run.queue_fill == 0 ? queue_move::drill_over : queue_move::finished;
}

drill_end run_drill(drill_run& run, verozi_state& s, drill_user& user,
                    const random_source& random) {
  run = drill_run{};
  if (!select_pairs(run, s)) return drill_end::nothing_to_drill;
  fill_queue(run, s, random);
  user.progress(run);
  const int tries_allowed = std::max(1, s.tries_allowed);
  const int repeat_count = std::max(0, s.repeat_count);
  for (;;) {
    const int k = queue_at(run, 1);
    question_pair& pair = pair_at(s, k);
    const bool backwards = s.normal_direction == 0;
    const std::string& shown = backwards ? pair.answer : pair.question;
    const std::string& expected = backwards ? pair.question : pair.answer;
    std::string entry;
    if (!user.answer(run, shown, entry)) return drill_end::abandoned;

    if (entry == expected) {
      user.right(run);
      // Only the first entry of a presentation counts; a first presentation
      // counts a try, a repetition pays off one owed right answer.
      if (run.attempt == 0) {
        if (mark_of(run, k) == 1) {
          raise_counter(pair.try_count);
          ++run.drill_tries;
        } else {
          --mark_of(run, k);
        }
      }
      // The last pair in the queue: what it may still owe is dropped.
      if (run.queue_fill == 1) return drill_end::finished;
      run.attempt = 0;
    } else {
      if (run.attempt == 0) {
        raise_counter(pair.error_count);
        raise_counter(pair.try_count);
        mark_of(run, k) = repeat_count + 1;
        ++run.drill_errors;
        ++run.drill_tries;
      }
      ++run.attempt;
      if (run.attempt < tries_allowed) {
        user.try_again(run);
        continue;
      }
      run.attempt = 0;
      if (!user.show_answer(run, expected)) return drill_end::abandoned;
    }

    const queue_move move = queue_step(run, s, random);
    if (move != queue_move::sent_back) user.progress(run);
    if (move == queue_move::drill_over) return drill_end::finished;
  }
}

namespace {

const std::string form_blanks(form_width, ' ');
// What the drill writes in the form's rows.
constexpr int question_row = form_rows[0];
constexpr int answer_prompt_row = form_rows[1];
constexpr int answer_row = form_rows[2];
constexpr int verdict_row = form_rows[3];
constexpr int continue_row = form_rows[4];

// The question and verdict rows are blanked to the end of the row: a text
// from a hand-made file may have reached past the form's width, and what it
// left there would read as part of the next question or verdict.
const std::string blanks_to_row_end(80 - form_column + 1, ' ');
constexpr std::string_view wrong_word = "Fel! ";

// The drill on the console: the form's rows in the work area and the progress
// text on the message line.
class screen_user final : public drill_user {
 public:
  explicit screen_user(verozi_state& s) : s_(s) {}

  void progress(const drill_run& run) override {
    clear_message_line(s_);
    s_.con.set_colours(colour::light_grey, colour::black);
    s_.con.locate(message_row, 33);
    s_.con.write_text(console::plain_form(run.remaining) + "kvar av" +
                      console::plain_form(run.selected));
  }

  bool answer(const drill_run& run, const std::string& shown, std::string& entry) override {
    auto& con = s_.con;
    con.set_colours(colour::light_grey, colour::black);
    con.locate(question_row, form_column);
    con.write_text(blanks_to_row_end);
    // A text from a hand-made file may be longer than any typed one.
    write_within_row(s_, question_row, form_column, shown);
    con.locate(answer_prompt_row, form_column);
    con.write_text(cp("Skriv ditt svar:"));
    if (run.attempt == 0) {
      // The verdict of the previous pair goes.
      con.locate(verdict_row, form_column);
      con.write_text(blanks_to_row_end);
    }
    con.locate(answer_row, form_column);
    entry = line_input(s_, text_length, "");
    return s_.last_key != console::keys::esc;
  }

  void right(const drill_run&) override {
    auto& con = s_.con;
    con.show_cursor(false);
    con.locate(verdict_row, form_column);
    con.set_colours(colour::light_green, colour::black);
    con.write_text(cp("Rätt!               "));
    con.set_colours(colour::light_grey, colour::black);
    // Keys typed during the pause stay queued for the next answer field.
    con.wait_until(con.monotonic_seconds() + 1.0);
  }

  void try_again(const drill_run&) override {
    wrong_verdict();
    s_.con.write_text(cp("Försök igen!"));
  }

  bool show_answer(const drill_run&, const std::string& expected) override {
    auto& con = s_.con;
    wrong_verdict();
    con.set_colours(colour::light_grey, colour::black);
    // Blanks behind a short answer cover what "Försök igen!" left on the row,
    // which would otherwise read as part of the answer.
    std::string shown_answer = cp("Svaret är ") + expected;
    const std::size_t answer_room = form_blanks.size() - wrong_word.size();
    if (shown_answer.size() < answer_room) shown_answer.resize(answer_room, ' ');
    write_within_row(s_, verdict_row, form_column + static_cast<int>(wrong_word.size()),
                     shown_answer);
    con.show_cursor(false);
    con.locate(continue_row, form_column);
    con.write_text(cp("Tryck Enter för att fortsätta"));
    wait_enter_or_esc(s_);
    if (s_.last_key == console::keys::esc) return false;
    con.locate(continue_row, form_column);
    con.write_text(form_blanks);
    return true;
  }

 private:
  void wrong_verdict() {
    s_.con.locate(verdict_row, form_column);
    s_.con.set_colours(colour::light_red, colour::black);
    s_.con.write_text(wrong_word);
  }

  verozi_state& s_;
};

}  // namespace

void drill(verozi_state& s) {
  if (s.pair_count == 0) return;
  draw_top_bar(s, top_bar::esc_to_cancel);
  screen_user user(s);
  drill_run run;
  if (run_drill(run, s, user, [&s] { return s.con.random_unit(); }) == drill_end::finished)
    show_results(s, run);
}

}  // namespace verozi
