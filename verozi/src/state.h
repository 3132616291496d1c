// The program-wide state of verozi: one record that every routine takes.
//
// Each value belongs to the concern named beside it; the routines of that
// concern are the ones that change it. The console is the only way out to the
// screen, keys, clock and printer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"

namespace verozi {

inline constexpr int max_pairs = 200;

struct question_pair {
  question_pair() = default;
  question_pair(std::string question_, std::string answer_, std::int16_t errors = 0,
                std::int16_t tries = 0)
      : question(std::move(question_)),
        answer(std::move(answer_)),
        error_count(errors),
        try_count(tries) {}

  std::string question;  // code page 437
  std::string answer;
  std::int16_t error_count = 0;
  std::int16_t try_count = 0;
  // A text as a UTF-8 list file held it, where code page 437 cannot hold it
  // exactly (’, Œ, ...); empty otherwise. A save writes it back as long as
  // the text above is still what was made of it.
  std::string question_as_read;
  std::string answer_as_read;
  friend bool operator==(const question_pair&, const question_pair&) = default;
};

// How the list file a list was read from is encoded; a save keeps it.
enum class text_encoding { cp437, utf8, utf8_with_mark };

// What the main loop's action is (what the main loop waits for) and which File item runs.
enum class action : int {
  none = 0,
  file = 1,
  options = 2,
  enter = 3,
  view = 4,
  drill = 5,
  help = 6
};

struct verozi_state {
  explicit verozi_state(console::console& c) : con(c) {}

  console::console& con;

  // question_list.cpp: one-based positions 1..pair_count; element 0 unused.
  std::array<question_pair, max_pairs + 1> question_list{};
  int pair_count = 0;
  std::string list_file_name;  // as typed, code page 437
  text_encoding list_encoding = text_encoding::cp437;
  int error_percentage = 0;
  int error_context = 0;

  // menus.cpp: the six drill settings and the Options menu's item texts.
  int ask_all = 1;
  int normal_direction = 1;
  int tries_allowed = 1;
  int repeat_count = 1;
  int queue_length = 10;
  int capitals_only = 1;
  std::array<std::string, 6> option_texts{};
  std::array<int, 2> menu_position{1, 1};  // File menu, Options menu

  // unsaved_changes.cpp: 0 nothing unsaved, 1 pairs changed, 2 drill results unsaved.
  int unsaved_state = 0;

  // main_screen.cpp
  std::string last_key;
  action chosen_action = action::none;
  int chosen_file_item = 0;
  // Set when the program is to end; the main loop stops at its next pass.
  bool quit = false;
  int exit_status = 0;
  // Lines for standard error once the screen is given back: where a
  // recovery copy of the list went, or that none could be written.
  std::string end_report;
};

// One more line for end_report ("" adds nothing).
inline void add_end_report(verozi_state& s, const std::string& line) {
  if (line.empty()) return;
  if (!s.end_report.empty()) s.end_report += '\n';
  s.end_report += line;
}

// The pair at a one-based position of the question list.
inline question_pair& pair_at(verozi_state& s, int position) {
  return s.question_list[static_cast<std::size_t>(position)];
}
inline const question_pair& pair_at(const verozi_state& s, int position) {
  return s.question_list[static_cast<std::size_t>(position)];
}

// The list's pairs, first to last.
inline std::vector<question_pair> pairs_of(const verozi_state& s) {
  return {s.question_list.begin() + 1, s.question_list.begin() + 1 + s.pair_count};
}

}  // namespace verozi
