/*
 * Acts out one visit to the memory column, frame by frame, and makes the changes to the state that
 * belong to it. The cell comes from cell_row and the kind of visit from bubble_shape, so both must
 * be set before the call. A question bubble makes the visit run twice, first at X and then at G,
 * and is then replaced by the bubble of its answer. The early visits also write the cell's label
 * before the figure walks home, and access_count goes up last.
 */
#include "memory_access.h"

#include <cmath>

#include "console/number_forms.h"
#include "frame.h"
#include "game.h"
#include "narration.h"
#include "program_line.h"
#include "start_up.h"

namespace numra {

namespace {

// Video offsets of the three label blocks (80 bytes a pixel row); the same
// places of the second picture lie 464 rows further on.
constexpr std::array<int, 4> label_block_offset = {0, 21974, 21974 + 1762, 21974 + 3525};
constexpr int second_picture_distance = second_picture_offset - window_top * 80;

struct walk_plan {
  int steps = 32;
  double dx = 0;
  double dy = 0;
};

// Halving the steps while doubling dx and dy keeps the whole distance unchanged. From (380, 162)
// to (360, 118) 32 steps would move 0.625 + 1.375 = 2 pixels, so 16 steps of 4 are taken. A walk
// of no distance ends as one step of zero.
walk_plan plan_walk(double fx, double fy, int tx, int ty) {
  walk_plan p;
  p.dx = (tx - fx) / 32;
  p.dy = (ty - fy) / 32;
  while (p.steps > 1 && std::fabs(p.dx) + std::fabs(p.dy) < 4) {
    p.steps /= 2;
    p.dx *= 2;
    p.dy *= 2;
  }
  return p;
}

// The script's first three visits go to X, G and N in turn, so each cell gets its label once. The
// answer holds for a whole visit because access_count changes only at its end.
bool first_access(const numra_state& s) { return s.access_count < 3; }

void set_highlight(numra_state& s, int cell, int shape) {
  set_object_shape(s.driver_memory, obj_cell1 - 1 + cell, shape);
}

void put_card_away(numra_state& s) {
  s.carrying = 0;
  for (int row : card_rows) set_object_shape(s.driver_memory, row, 0);
}

void pose_arm2(numra_state& s, int arm, int hand) {
  s.arm2_shape = static_cast<std::int16_t>(arm);
  s.hand2_shape = static_cast<std::int16_t>(hand);
  frame_step(s);
}

// The pen in hand 1 makes four short strokes; draw_and_pace keeps the hand
// where the strokes move it, which a frame_step would undo.
void writing_movement(numra_state& s) {
  auto& m = s.driver_memory;
  const int pen_dy = s.hold_offset.at(static_cast<std::size_t>(s.hand1_shape)).y;
  // The strokes go 2 down, 2 up, 2 down, 2 up, so the hand ends where it began.
  for (int i = 1; i <= 4; ++i) {
    const int hand_y = object_y(m, obj_hand1) + (i % 2 == 1 ? 2 : -2);
    set_object_y(m, obj_hand1, hand_y);
    set_object_y(m, obj_pen, hand_y + pen_dy);
    draw_and_pace(s);
  }
}

// The pen goes into hand 1 (its place from hand 1's shape), one frame shows
// the hand ready, then the pen writes and is put away again.
void write_with_pen(numra_state& s) {
  auto& m = s.driver_memory;
  // Only the pen's x is set here; its y follows with the first stroke, before the visible pen is
  // drawn.
  set_object_x(
      m, obj_pen,
      object_x(m, obj_hand1) + s.hold_offset.at(static_cast<std::size_t>(s.hand1_shape)).x + 2);
  s.frame_delay = 2;
  frame_step(s);
  set_object_shape(m, obj_pen, 1);
  writing_movement(s);
  set_object_shape(m, obj_pen, 0);
}

std::int16_t cell_value(const numra_state& s, int cell) {
  return cell == 1 ? s.secret_number : cell == 2 ? s.guess : s.tries;
}

}  // namespace

int walk_steps(int fx, int fy, int tx, int ty) { return plan_walk(fx, fy, tx, ty).steps; }

void walk_to(numra_state& s, int tx, int ty) {
  auto& m = s.driver_memory;
  double fx = object_x(m, obj_body);
  double fy = object_y(m, obj_body);
  const walk_plan p = plan_walk(fx, fy, tx, ty);
  s.frame_delay = 1;
  for (int i = 0; i < p.steps; ++i) {
    // The fractions are kept here and only the drawn place is rounded. Parts of 32 are exact in a
    // double, so the last step lands on (tx, ty).
    fx += p.dx;
    fy += p.dy;
    move_object(m, obj_body, static_cast<int>(console::round_half_even(fx)),
                static_cast<int>(console::round_half_even(fy)));
    frame_step(s);
  }
}

void access_memory_cell(numra_state& s) {
  auto& m = s.driver_memory;
  int c = 0;
  for (;;) {
    c = s.cell_row - (obj_cell1 - 1);
    s.con.narrate(cell_narration(s, c));
    // Search.
    walk_to(s, 380, 162);
    s.head_shape = 6;
    s.frame_delay = 4;
    frame_step(s);
    // The early visits look at all six points; later ones look at as many as the cell's number, so
    // G takes two looks.
    const int looks = first_access(s) ? 6 : c;
    for (int k = 0; k < looks; ++k) {
      const offset q = cell_look_data().at(static_cast<std::size_t>(k));
      draw_sight_lines(s, 36, 8, 44, 12, q.x + 80, q.y + 120, 4);
      s.frame_delay = 8;
      frame_step(s);
    }

    // Reach in.
    const offset stand = s.cell_stand.at(static_cast<std::size_t>(c));
    walk_to(s, stand.x, stand.y);
    s.frame_delay = 2;
    pose_arm2(s, 4, 7);
    pose_arm2(s, 5, 6);
    set_highlight(s, c, first_access(s) ? 1 : 2);
    s.hand2_shape = 6;
    s.frame_delay = 2;
    frame_step(s);
    s.hand2_shape = 5;
    frame_step(s);
    s.hand2_shape = 4;
    frame_step(s);
    put_card_away(s);
    set_highlight(s, c, 0);

    // Take the value out.
    if (s.bubble_shape > 7 || c == 3) {
      // N is taken out under every bubble, X and G only under a bubble above 7. Otherwise the
      // visit was a store, finished when the card was put away above.
      s.carrying = -1;
      s.card_value = cell_value(s, c);
      show_card_number(s);
      pose_arm2(s, 5, 5);
      pose_arm2(s, 3, 6);
      s.head_shape = 6;
      const offset hold = s.hold_offset.at(static_cast<std::size_t>(s.hand2_shape));
      const int card_x = object_x(m, obj_hand2) + hold.x;
      const int card_y = object_y(m, obj_hand2) + hold.y + window_top;
      draw_sight_lines(s, 28, 0, 36, 2, card_x, card_y, 10);
      s.frame_delay = 2;
      frame_step(s);
      if (c == 3 && s.bubble_shape != 20) {
        s.arm1_shape = 4;
        s.hand1_shape = 5;
        frame_step(s);
        s.hand1_shape = 6;
        write_with_pen(s);
        // The card has shown the old count until now; with N at 4 it changes to 5 before it goes
        // back into the cell.
        ++s.tries;
        s.con.narrate(tries_counted_narration(s));
        s.card_value = s.tries;
        show_card_number(s);
        frame_step(s);
      } else if (c == 3) {
        s.bubble_shape = 21;
        const bubble_digits d = try_count_digits(s.tries);
        set_object_shape(m, obj_bubble_digit1, d.tens);
        set_object_shape(m, obj_bubble_digit2, d.units);
      }
      set_highlight(s, c, first_access(s) ? 1 : 2);
      s.arm1_shape = 2;
      s.hand1_shape = 3;
      s.arm2_shape = 4;
      frame_step(s);
      s.arm2_shape = 5;
      frame_step(s);
      s.hand2_shape = 5;
      frame_step(s);
      s.hand2_shape = 4;
      put_card_away(s);
      frame_step(s);
    }

    // Step back and decide.
    pose_arm2(s, 3, 4);
    set_highlight(s, c, 0);
    // A comparison needs both numbers, so after X the whole visit is repeated for G. The second
    // pass has c = 2 and leaves the loop.
    if ((s.bubble_shape == 8 || s.bubble_shape == 9) && c == 1) {
      s.cell_row = 25;
      continue;
    }
    break;
  }

  if (s.bubble_shape == 8) {
    // 10 and 11 are the yes answers to the two questions, 12 is no to either. With X = 500, a
    // guess of 400 gives 10, 600 gives 12 and later 11, and 500 gives 12 both times. The narration
    // reads the answer from bubble_shape, so it comes after.
    s.bubble_shape = s.guess < s.secret_number ? 10 : 12;
    s.con.narrate(comparison_narration(s, 8));
    frame_step(s);
  } else if (s.bubble_shape == 9) {
    s.bubble_shape = s.guess > s.secret_number ? 11 : 12;
    s.con.narrate(comparison_narration(s, 9));
    frame_step(s);
  }

  if (first_access(s)) {
    s.arm1_shape = 3;
    s.hand1_shape = 6;
    s.frame_delay = 1;
    frame_step(s);
    write_with_pen(s);
    s.arm1_shape = 3;
    s.hand1_shape = 4;
    set_highlight(s, c, 2);
    frame_step(s);
    const int destination = label_block_offset.at(static_cast<std::size_t>(c));
    // With 464 rows of 80 bytes between the pictures, X's block pairs 21974 with 59094.
    set_block_copy(m, destination, (destination + second_picture_distance) % 65536);
    call_driver(s.con, m, s.screen_buffer, driver::entry::copy_block);
  }

  if (s.bubble_shape < 10) hide_bubble(s);
  set_highlight(s, c, 0);
  s.arm1_shape = 2;
  s.hand1_shape = 3;
  s.head_shape = 9;
  s.frame_delay = 2;
  frame_step(s);
  walk_to(s, s.home_x, 118);
  // The no answer stays up while the next line is read, and bubble 21 while the count is typed.
  if (s.bubble_shape != 12 && s.bubble_shape != 21) hide_bubble(s);
  s.head_shape = 3;
  frame_step(s);
  ++s.access_count;
}

}  // namespace numra
