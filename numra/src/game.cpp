/*
 * Plays the steps of the guessing game on the shared numra_state: rolling the number, typing text
 * into the output area, and reading a guess and putting it on the card. Animated steps set shapes
 * and frame_delay and then call frame_step, which can leave them at any frame by throwing
 * scene_abandoned. Text is written straight to the screen and also kept in output_lines, from
 * which scrolling redraws the rows, so a row must be stored before anything scrolls it. A guess
 * passes from read_line through single_item and read_guess to show_card_number.
 */
#include "game.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "console/cp437.h"
#include "console/keys.h"
#include "frame.h"
#include "narration.h"

namespace numra {

using console::colour;

namespace {

constexpr int output_column = 26;
constexpr int output_width = 40;
constexpr int output_rows = 6;
constexpr colour text_colour = colour::white;
// The prompt's row holds "? " and 38 characters of the line; a longer line
// goes on at the start of the next row of the area, still on the monitor.
constexpr std::size_t prompt_width = 2;
constexpr std::size_t first_row_room = output_width - prompt_width;
static_assert(guess_line_limit == first_row_room + output_width);

// Yields 1 to 10 as long as random_unit stays below 1; these are digit shapes, with 10 for zero.
std::int16_t random_digit(numra_state& s) {
  return static_cast<std::int16_t>(1 + static_cast<int>(10.0f * s.con.random_unit()));
}

void write_at(numra_state& s, int row, int column, std::string_view cp437) {
  s.con.locate(row, column);
  s.con.write_text(cp437);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where character i (from 0) of a line echoed after the prompt on `row`
// stands.
struct place {
  int row, column;
};
// The prompt takes two columns of the first row only: character 37 stands in column 26 + 2 + 37 =
// 65, the area's last, and character 38 in column 26 of the next row.
place echo_place(int row, std::size_t i) {
  const int at = static_cast<int>(i);
  if (i < first_row_room) return {row, output_column + static_cast<int>(prompt_width) + at};
  return {row + 1, output_column + at - static_cast<int>(first_row_room)};
}

// What output_lines keeps of the rows a line took: the prompt and the first
// part on the prompt's row, the rest on the next.
void keep_line(numra_state& s, std::string_view text, bool two_rows) {
  // The first part is stored before next_output_row, which may scroll and would otherwise move an
  // outdated row up.
  s.output_lines.at(static_cast<std::size_t>(s.output_row)) =
      "? " + std::string(text.substr(0, first_row_room));
  if (!two_rows) return;
  next_output_row(s);
  s.output_lines.at(static_cast<std::size_t>(s.output_row)) =
      text.size() > first_row_room ? std::string(text.substr(first_row_room, output_width))
                                   : std::string();
}

void scroll_output_area(numra_state& s) {
  for (int r = 1; r < output_rows; ++r) {
    auto& line = s.output_lines.at(static_cast<std::size_t>(r));
    line = s.output_lines.at(static_cast<std::size_t>(r + 1));
    std::string shown = line;
    // Padding to the full width wipes what a longer old row left on the screen.
    if (shown.size() < output_width) shown.resize(output_width, ' ');
    write_at(s, r, output_column, shown);
  }
  write_at(s, output_rows, output_column, std::string(output_width, ' '));
}

// Reads one line after the prompt on output_row, echoing it with a blinking
// cursor behind it. When the line needs the next row and the prompt stands
// on the area's last row, the area scrolls up first, the prompt's row with
// it (output_row follows).
std::string read_line(numra_state& s) {
  std::string line;
  const auto place_cursor = [&] {
    // The 38th character fills the prompt's row. The line so far is kept first because the scroll
    // redraws from output_lines; output_row then drops from 6 to 5, so this happens at most once
    // per line.
    if (line.size() >= first_row_room && s.output_row == output_rows) {
      keep_line(s, line, false);
      scroll_output_area(s);
      --s.output_row;
    }
    // With all 78 characters typed there is no next place: the last one's column, 65, is used and
    // the cursor goes one to its right.
    place p = echo_place(s.output_row, std::min(line.size(), guess_line_limit - 1));
    if (line.size() == guess_line_limit) ++p.column;
    s.con.locate(p.row, p.column, true);
  };
  place_cursor();
  for (;;) {
    const std::string key = s.con.wait_key();
    if (key == console::keys::enter) break;
    if (key == console::keys::backspace || key == console::keys::esc) {
      // Backspace takes back the last character, Esc the whole line.
      const std::size_t keep = key == console::keys::esc || line.empty() ? 0 : line.size() - 1;
      while (line.size() > keep) {
        line.pop_back();
        const place p = echo_place(s.output_row, line.size());
        write_at(s, p.row, p.column, " ");
      }
      place_cursor();
      continue;
    }
    // Longer key strings, control characters and 127 are ignored. The unsigned cast keeps
    // characters above 127 from comparing as negative.
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 32 || key[0] == 127) continue;
    if (line.size() >= guess_line_limit) continue;
    const place p = echo_place(s.output_row, line.size());
    write_at(s, p.row, p.column, key);
    line += key;
    place_cursor();
  }
  s.con.show_cursor(false);
  return line;
}

}  // namespace

void roll_secret_number(numra_state& s) {
  auto& m = s.driver_memory;
  s.con.narrate(roll_narration());
  s.frame_delay = 1;
  // The digits come to rest one after another: the first after frame 13, the second after frame
  // 21, the third with frame 30. That last frame is held for 6/20 of a second instead of 1/20.
  for (int i = 1; i <= 30; ++i) {
    if (i == 6) set_object_shape(m, obj_roll_mark, 1);
    if (i <= 13) set_object_shape(m, obj_random_digit1, random_digit(s));
    if (i <= 21) set_object_shape(m, obj_random_digit2, random_digit(s));
    set_object_shape(m, obj_random_digit3, random_digit(s));
    if (i == 30) s.frame_delay = 6;
    frame_step(s);
  }
  // Modulo 10 turns shape 10 back into the digit zero: shapes 3, 10 and 7 make 307.
  s.secret_number = static_cast<std::int16_t>(100 * (object_shape(m, obj_random_digit1) % 10) +
                                              10 * (object_shape(m, obj_random_digit2) % 10) +
                                              object_shape(m, obj_random_digit3) % 10);
  s.con.narrate(rolled_narration(s));
}

// Types text_to_type one character per frame, the head switching between shapes 9 and 7. The whole
// text is stored in output_lines beforehand, and the row is advanced only once it is complete.
void type_text(numra_state& s) {
  s.con.narrate(typing_narration(s));
  if (s.output_row == 0) s.output_row = 1;
  s.head_shape = 1;
  s.frame_delay = 2;
  frame_step(s);
  s.head_shape = 9;
  frame_step(s);
  s.output_lines.at(static_cast<std::size_t>(s.output_row)) = s.text_to_type;
  s.con.set_colours(text_colour, colour::black);
  s.frame_delay = 1;
  const int base = s.program_line == 17 ? 46 : s.program_line == 18 ? 49 : 25;
  for (std::size_t i = 0; i < s.text_to_type.size(); ++i) {
    s.head_shape = s.head_shape == 9 ? 7 : 9;
    frame_step(s);
    write_at(s, s.output_row, base + 1 + static_cast<int>(i), s.text_to_type.substr(i, 1));
  }
  next_output_row(s);
  hide_bubble(s);
  s.frame_delay = 10;
  frame_step(s);
  s.head_shape = 1;
  s.frame_delay = 2;
  frame_step(s);
  s.head_shape = 3;
  s.frame_delay = 10;
  frame_step(s);
}

void next_output_row(numra_state& s) {
  if (s.program_line > 15) return;
  ++s.output_row;
  if (s.output_row <= output_rows) return;
  scroll_output_area(s);
  s.output_row = output_rows;
}

std::optional<std::string> single_item(std::string_view line) {
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) return std::nullopt;
  }
  const auto first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const auto last = line.find_last_not_of(' ');
  std::string_view item = line.substr(first, last - first + 1);
  if (item.front() == '"') {
    item.remove_prefix(1);
    const auto close = item.find('"');
    if (close != std::string_view::npos) item = item.substr(0, close);
  }
  return std::string(item);
}

std::int16_t guess_from_item(std::string_view item) { return read_guess(item).value; }

guess_reading read_guess(std::string_view item) {
  std::string t;
  // The cut to four characters comes before blanks are dropped, so "1 2 3" is read as 12.
  for (char c : item.substr(0, 4))
    if (c != ' ') t += c;
  std::size_t i = 0;
  std::string number;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) number += t[i++];
  bool digits = false;
  while (i < t.size() && is_digit(t[i])) {
    number += t[i++];
    digits = true;
  }
  if (i < t.size() && t[i] == '.') {
    number += t[i++];
    while (i < t.size() && is_digit(t[i])) {
      number += t[i++];
      digits = true;
    }
  }
  if (!digits) return {};
  // A D exponent is rewritten with e, the form strtod understands: 1d2 is 100. Without digits
  // after it the letter is ignored, so 5e is 5.
  if (i < t.size() && std::strchr("eEdD", t[i]) != nullptr) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) exponent += t[j++];
    if (j < t.size() && is_digit(t[j])) {
      while (j < t.size() && is_digit(t[j])) exponent += t[j++];
      number += exponent;
    }
  }
  const double value = std::floor(std::strtod(number.c_str(), nullptr));
  // The range is tested on the double, before the cast, since an item such as 9e99 would not fit
  // 16 bits. 12.9 becomes 12, while -0.5 floors to -1 and is refused.
  if (!(value >= 0 && value <= 999)) return {};
  return {static_cast<std::int16_t>(value), true};
}

void take_guess(numra_state& s) {
  if (s.output_row == 0) s.output_row = 1;
  std::optional<std::string> item;
  std::string line;
  s.con.narrate(guess_prompt_narration());
  for (;;) {
    write_at(s, s.output_row, output_column, "? ");
    line = read_line(s);
    item = single_item(line);
    if (item) break;
    // A refused line stays shown; the message and the new prompt take the
    // next rows of the output area, which scrolls as for any text.
    keep_line(s, line, line.size() > first_row_room);
    next_output_row(s);
    write_at(s, s.output_row, output_column, "Redo from start");
    s.output_lines.at(static_cast<std::size_t>(s.output_row)) = "Redo from start";
    s.con.narrate(refused_line_narration());
    next_output_row(s);
  }
  // The typed line decides this, not the item: trimmed blanks and quotes still took up room on the
  // screen.
  const bool two_rows = line.size() > first_row_room;
  s.con.locate(s.output_row + (two_rows ? 2 : 1), 1);
  keep_line(s, *item, two_rows);
  next_output_row(s);
  const guess_reading reading = read_guess(*item);
  s.guess = reading.value;
  s.con.narrate(guess_taken_narration(s, reading.in_range));
  s.card_value = s.guess;
  show_card_number(s);
}

// Only sets shapes, so the card shows its number with the next frame drawn. The card's position is
// left alone.
void show_card_number(numra_state& s) {
  auto& m = s.driver_memory;
  const card_digits d = card_digit_shapes(s.card_value);
  set_object_shape(m, obj_card_digit1, d.hundreds);
  set_object_shape(m, obj_card_digit2, d.tens);
  set_object_shape(m, obj_card_digit3, d.units);
  set_object_shape(m, obj_card, 1);
}

}  // namespace numra
