/*
 * Plays a fixed script on one numra_state: an opening that rolls and stores X, guessing turns
 * until G equals X, then the count of tries. The small helpers put values in the state and most of
 * them run the step that reads them, so the order of the calls is the script itself. A bubble has
 * to be set before the line or cell it is meant for, because those steps choose their course from
 * bubble_shape. Around the script, run_numra builds a new state for every round, and the outer
 * functions turn file and driver errors into text and a status.
 */
#include "main_scenario.h"

#include <iostream>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "frame.h"
#include "game.h"
#include "memory_access.h"
#include "narration.h"
#include "program_line.h"
#include "start_up.h"

namespace numra {

namespace {

// The shorthand the script is written in.
void frame(numra_state& s) { frame_step(s); }
void frame(numra_state& s, int delay) {
  s.frame_delay = static_cast<std::int16_t>(delay);
  frame_step(s);
}
void line(numra_state& s, int n) {
  s.program_line = static_cast<std::int16_t>(n);
  read_program_line(s);
}
// Rows 24, 25 and 26 are the cells of X, G and N. Whether the visit stores, fetches, counts or
// compares depends on bubble_shape at this moment, not on the row alone.
void cell(numra_state& s, int row) {
  s.cell_row = static_cast<std::int16_t>(row);
  access_memory_cell(s);
}
void type(numra_state& s, std::string_view utf8) {
  s.text_to_type = console::cp(utf8);
  type_text(s);
}
void bubble(numra_state& s, int shape) { s.bubble_shape = static_cast<std::int16_t>(shape); }

// A pose: the shape variables to change; the others stay.
struct pose {
  // Optional, because 0 is a value the script really sets, as in arm2 = 0, and must differ from a
  // part left alone.
  std::optional<int> body{}, head{}, arm1{}, hand1{}, arm2{}, hand2{};
};
void set_pose(numra_state& s, const pose& p) {
  const auto set = [](std::int16_t& v, std::optional<int> x) {
    if (x) v = static_cast<std::int16_t>(*x);
  };
  set(s.body_shape, p.body);
  set(s.head_shape, p.head);
  set(s.arm1_shape, p.arm1);
  set(s.hand1_shape, p.hand1);
  set(s.arm2_shape, p.arm2);
  set(s.hand2_shape, p.hand2);
}

// Lines first..last read with the current bubble, the bubble hidden after
// line hide_after; then frame 1.
void read_lines(numra_state& s, int first, int last, int hide_after) {
  for (int n = first; n <= last; ++n) {
    line(s, n);
    if (n == hide_after) hide_bubble(s);
  }
  frame(s, 1);
}

void opening(numra_state& s) {
  auto& m = s.driver_memory;
  frame(s);
  set_pose(s, {.head = 1});
  frame(s, 6);
  put_object(m, obj_start_mark, object_x(m, obj_body) + 42, object_y(m, obj_body) - 34, 1);
  frame(s, 20);
  set_object_shape(m, obj_start_mark, 0);
  frame(s, 2);
  line(s, 1);
  bubble(s, 1);
  set_pose(s, {.arm1 = 2, .hand1 = 3});
  frame(s, 2);
  set_pose(s, {.head = 1, .arm1 = 3, .hand1 = 2});
  frame(s);
  set_pose(s, {.head = 8});
  frame(s);
  s.frame_delay = 1;
  // 27 frames, with x at 224, 220 and so on down to 120.
  for (int x = 224; x >= 120; x -= 4) {
    set_object_x(m, obj_body, x);
    frame(s);
  }
  set_pose(s, {.body = 2, .head = 9, .arm1 = 9, .hand1 = 0});
  frame(s, 2);
  set_pose(s, {.body = 3, .head = 4, .arm1 = 8});
  frame(s);
  set_pose(s, {.arm2 = 7, .hand2 = 0});
  frame(s, 4);
  set_pose(s, {.arm2 = 0});
  set_object_shape(m, obj_roll_mark, 0);
  roll_secret_number(s);
  set_pose(s, {.body = 2, .head = 3, .arm1 = 9});
  frame(s, 2);
  set_pose(s, {.body = 1, .arm1 = 1, .hand1 = 4, .arm2 = 1, .hand2 = 6});
  s.carrying = -1;
  s.card_value = s.secret_number;
  show_card_number(s);
  frame(s);
  cell(s, 24);
  line(s, 2);
  bubble(s, 3);
  frame(s, 2);
  type(s, "JAG HAR ETT TAL MELLAN 0 OCH 1000");
  line(s, 3);
  bubble(s, 4);
  frame(s, 2);
  type(s, "NUMRA");
  line(s, 4);
  bubble(s, 5);
  frame(s, 20);
  hide_bubble(s);
  frame(s, 4);
  line(s, 5);
}

// One guessing turn; true when the guess was right.
bool guessing_turn(numra_state& s) {
  auto& m = s.driver_memory;
  set_object_y(m, obj_body, 118);
  bubble(s, 6);
  frame(s, 2);
  set_pose(s, {.head = 1, .arm1 = 3, .hand1 = 3, .arm2 = 3, .hand2 = 3});
  frame(s);
  set_pose(s, {.head = 9, .hand1 = 2, .hand2 = 2});
  frame(s);
  take_guess(s);

  // The card comes out of the tray and slides down.
  const int card_x = object_x(m, obj_input_tray) + 1;
  const int card_y = object_y(m, obj_input_tray);
  move_card(m, card_x, card_y);
  s.frame_delay = 1;
  for (int i = 0; i < 20; ++i) {
    for (int row : card_rows) set_object_y(m, row, object_y(m, row) + 1);
    frame(s);
  }
  set_object_x(m, obj_body, 220);
  frame(s, 4);
  set_pose(s, {.arm2 = 10, .hand2 = 9});
  frame(s);
  set_pose(s, {.hand2 = 10});
  frame(s);
  s.carrying = -1;
  frame(s);
  set_object_shape(m, obj_input_tray, 0);
  set_pose(s, {.arm2 = 2});
  frame(s);
  set_pose(s, {.head = 1, .arm1 = 2, .hand2 = 8});
  frame(s);
  set_pose(s, {.head = 3, .arm1 = 1, .hand1 = 3, .arm2 = 4, .hand2 = 7});
  frame(s);
  set_object_shape(m, obj_input_tray, 1);
  cell(s, 25);
  set_object_y(m, obj_body, 118);
  line(s, 6);
  bubble(s, 7);
  frame(s, 12);
  // N is counted up here, before the comparison, so the right guess counts as a try too.
  cell(s, 26);
  line(s, 7);
  bubble(s, 8);
  frame(s, 12);
  cell(s, 24);
  line(s, 8);

  if (s.guess < s.secret_number) {
    bubble(s, 13);
    frame(s, 4);
    type(s, "MITT TAL ÄR STÖRRE, FÖRSÖK IGEN");
    line(s, 9);
    bubble(s, 17);
    frame(s, 4);
    read_lines(s, 10, 14, 13);
  } else {
    line(s, 9);
    bubble(s, 9);
    frame(s, 12);
    cell(s, 24);
    line(s, 10);
    if (s.guess == s.secret_number) return true;
    bubble(s, 14);
    frame(s, 4);
    type(s, "MITT TAL ÄR MINDRE, FÖRSÖK IGEN");
    line(s, 11);
    bubble(s, 17);
    frame(s, 4);
    read_lines(s, 12, 14, 13);
  }

  // Back to the label before the input.
  bubble(s, 16);
  frame(s, 4);
  read_lines(s, 1, 5, 4);
  bubble(s, 18);
  frame(s);
  hide_bubble(s);
  frame(s, 2);
  return false;
}

void success(numra_state& s) {
  line(s, 11);
  hide_bubble(s);
  frame(s, 1);
  line(s, 12);
  bubble(s, 15);
  frame(s, 4);
  read_lines(s, 1, 16, 15);
  bubble(s, 18);
  frame(s);
  type(s, "DU KLARADE DET EFTER");
  line(s, 17);
  bubble(s, 20);
  frame(s, 4);
  // Bubble 20 must be in place before this visit: with another bubble N would be counted up once
  // more, and 5 tries would be shown as 6.
  cell(s, 26);
  type(s, std::to_string(s.tries));
  hide_bubble(s);
  frame(s, 1);
  line(s, 18);
  type(s, "FÖRSÖK");
}

}  // namespace

void run_scenario(numra_state& s) {
  opening(s);
  while (!guessing_turn(s)) {
  }
  success(s);
}

int run_numra(console::console& con, const std::vector<std::filesystem::path>& folders) {
  for (;;) {
    // A fresh record for every run: new blocks, every value back at its start.
    numra_state s(con);
    // Replaces the default folders the constructor filled in, and has to come before start_up,
    // which looks for its files there.
    s.resource_folders = folders;
    start_up(s);
    try {
      run_scenario(s);
      s.con.narrate(game_over_narration(s, true));
    } catch (const scene_abandoned&) {
      // Esc ends only the scene; the end prompt below still asks whether to play again.
      s.con.narrate(game_over_narration(s, false));
    }
    if (end_prompt(s) == end_choice::quit) return 0;
  }
}

// Only these two error types become text; others, such as console::close_requested, go on to the
// caller. stop is left untouched when the run ends normally.
int run_numra_noting_stop(console::console& con, std::string& stop) {
  try {
    return run_numra(con);
  } catch (const resource_error& e) {
    stop = e.what();
  } catch (const driver::driver_error& e) {
    stop = e.what();
  }
  return 1;
}

int run_numra_reporting(console::console& con) {
  std::string stop;
  const int status = run_numra_noting_stop(con, stop);
  if (!stop.empty()) std::cerr << stop << "\n";
  return status;
}

}  // namespace numra
