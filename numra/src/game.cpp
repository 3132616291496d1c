#include "game.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "console/cp437.h"
#include "console/keys.h"
#include "frame.h"

namespace numra {

namespace {

constexpr int output_column = 26;
constexpr int output_width = 40;
// A guess line is kept as "? " and 40 characters, so a row of the area may
// hold 42 (to column 67, which the monitor's glass reaches).
constexpr int kept_width = 2 + output_width;
constexpr int echo_last_column = output_column + kept_width - 1;
// A longer guess goes on at the start of the next row, left of the monitor.
constexpr int wrap_width = 23;
static_assert(guess_line_limit == output_width + wrap_width);

// What output_lines keeps of a typed line.
std::string kept_line(const std::string& typed) {
  return "? " + typed.substr(0, output_width);
}
constexpr int output_rows = 6;
constexpr int text_colour = 15;

std::int16_t random_digit(numra_state& s) {
  return static_cast<std::int16_t>(1 + static_cast<int>(10.0f * s.con.random_unit()));
}

void write_at(numra_state& s, int row, int column, std::string_view cp437) {
  s.con.locate(row, column);
  s.con.write_text(cp437);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Where character i (from 0) of a line echoed from (row, column) stands:
// past the glass the echo goes on at column 1 of the next row, so that it
// never writes over the monitor's frame.
struct place {
  int row, column;
};
place echo_place(int row, int column, std::size_t i) {
  const int room = echo_last_column - column + 1;
  const int at = static_cast<int>(i);
  if (at < room) return {row, column + at};
  return {row + 1, 1 + at - room};
}

// Reads one line, echoing it from (row, column) on.
std::string read_line(numra_state& s, int row, int column) {
  std::string line;
  const auto write_next = [&](std::string_view text) {
    const place p = echo_place(row, column, line.size());
    write_at(s, p.row, p.column, text);
  };
  for (;;) {
    const std::string key = s.con.wait_key();
    if (key == console::keys::enter) break;
    if (key == console::keys::backspace || key == console::keys::esc) {
      // Backspace takes back the last character, Esc the whole line.
      const std::size_t keep = key == console::keys::esc || line.empty() ? 0 : line.size() - 1;
      while (line.size() > keep) {
        line.pop_back();
        write_next(" ");
      }
      const place p = echo_place(row, column, line.size());
      s.con.locate(p.row, p.column);
      continue;
    }
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 32 || key[0] == 127) continue;
    if (line.size() >= guess_line_limit) continue;
    write_next(key);
    line += key;
  }
  return line;
}

}  // namespace

void roll_secret_number(numra_state& s) {
  auto& m = s.driver_memory;
  s.frame_delay = 1;
  for (int i = 1; i <= 30; ++i) {
    if (i == 6) set_object_shape(m, obj_roll_mark, 1);
    if (i <= 13) set_object_shape(m, obj_random_digit1, random_digit(s));
    if (i <= 21) set_object_shape(m, obj_random_digit2, random_digit(s));
    set_object_shape(m, obj_random_digit3, random_digit(s));
    if (i == 30) s.frame_delay = 6;
    frame_step(s);
  }
  s.secret_number = static_cast<std::int16_t>(100 * (object_shape(m, obj_random_digit1) % 10) +
                                              10 * (object_shape(m, obj_random_digit2) % 10) +
                                              object_shape(m, obj_random_digit3) % 10);
}

void type_text(numra_state& s) {
  if (s.output_row == 0) s.output_row = 1;
  s.head_shape = 1;
  s.frame_delay = 2;
  frame_step(s);
  s.head_shape = 9;
  frame_step(s);
  s.output_lines.at(static_cast<std::size_t>(s.output_row)) = s.text_to_type;
  s.con.set_colours(text_colour, 0);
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
  for (int r = 1; r < output_rows; ++r) {
    auto& line = s.output_lines.at(static_cast<std::size_t>(r));
    line = s.output_lines.at(static_cast<std::size_t>(r + 1));
    std::string shown = line;
    if (shown.size() < kept_width) shown.resize(kept_width, ' ');
    write_at(s, r, output_column, shown);
  }
  write_at(s, output_rows, output_column, std::string(kept_width, ' '));
  // The ends of long guess lines go with the scroll too: only their kept
  // part moves up.
  for (int r = 2; r <= output_rows + 1; ++r) write_at(s, r, 1, std::string(wrap_width, ' '));
  s.output_row = output_rows;
}

std::optional<std::string> single_item(std::string_view line) {
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      return std::nullopt;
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

std::int16_t guess_from_item(std::string_view item) {
  std::string t;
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
  if (!digits) return 0;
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
  if (!(value >= 0 && value <= 999)) return 0;
  return static_cast<std::int16_t>(value);
}

void take_guess(numra_state& s) {
  if (s.output_row == 0) s.output_row = 1;
  std::optional<std::string> item;
  std::string line;
  for (;;) {
    write_at(s, s.output_row, output_column, "? ");
    line = read_line(s, s.output_row, output_column + 2);
    item = single_item(line);
    if (item) break;
    // A refused line stays shown; the message and the new prompt take the
    // next rows of the output area, which scrolls as for any text.
    s.output_lines.at(static_cast<std::size_t>(s.output_row)) = kept_line(line);
    next_output_row(s);
    write_at(s, s.output_row, output_column, "Redo from start");
    s.output_lines.at(static_cast<std::size_t>(s.output_row)) = "Redo from start";
    next_output_row(s);
  }
  const int last_row =
      echo_place(s.output_row, output_column + 2, line.empty() ? 0 : line.size() - 1).row;
  s.con.locate(last_row + 1, 1);
  s.output_lines.at(static_cast<std::size_t>(s.output_row)) = kept_line(*item);
  next_output_row(s);
  s.guess = guess_from_item(*item);
  s.card_value = s.guess;
  show_card_number(s);
}

void show_card_number(numra_state& s) {
  auto& m = s.driver_memory;
  const card_digits d = card_digit_shapes(s.card_value);
  set_object_shape(m, obj_card_digit1, d.hundreds);
  set_object_shape(m, obj_card_digit2, d.tens);
  set_object_shape(m, obj_card_digit3, d.units);
  set_object_shape(m, obj_card, 1);
}

}  // namespace numra
