/*
 * Parses pixel art line by line into a map of numbered shapes, and turns colour names into numbers
 * from 0 to 15. Rows pile up as text in one pending shape and become a canvas only when that shape
 * is closed, since its width is not known before. Copies and mirrors work on shapes already
 * closed, so the order in the text matters. Bad input ends the whole read with a tool_error.
 */
#include "art.h"

#include <sstream>
#include <vector>

#include "text.h"

namespace numra::resources {

int colour_of_letter(char letter) {
  // A letter's position is its colour number: k is 0, w is 7, W is 15.
  static const std::string letters =
      "kbgcrmnwKBGCRMYW";  // black blue green cyan red magenta brown white, light ones
  const auto at = letters.find(letter);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int colour_of_word(const std::string& word) {
  if (word.size() == 1 && colour_of_letter(word[0]) >= 0) return colour_of_letter(word[0]);
  // Stays -1 when the word is no number, so that case and one out of range share the error below.
  int n = -1;
  try {
    n = number(word);
  } catch (const tool_error&) {
  }
  if (n < 0 || n > 15) throw tool_error("not a colour: " + word);
  return n;
}

namespace {

struct pending {
  int number = 0, origin_x = 0, origin_y = 0;
  std::vector<std::string> rows;
};

art_shape make_shape(const pending& p, const std::string& where) {
  // The longest row sets the width; shorter rows need no padding.
  std::size_t width = 0;
  for (const auto& r : p.rows) width = std::max(width, r.size());
  art_shape s{canvas(static_cast<int>(width), static_cast<int>(p.rows.size())), p.origin_x,
              p.origin_y};
  for (std::size_t y = 0; y < p.rows.size(); ++y)
    for (std::size_t x = 0; x < p.rows[y].size(); ++x) {
      const char ch = p.rows[y][x];
      if (ch == '.' || ch == ' ') continue;
      const int c = colour_of_letter(ch);
      if (c < 0)
        throw tool_error(where + ": shape " + std::to_string(p.number) + " has the letter '" + ch +
                         "'");
      s.pixels.set(static_cast<int>(x), static_cast<int>(y), static_cast<std::uint8_t>(c));
    }
  return s;
}

}  // namespace

art_set read_art(const std::string& path) {
  art_set set;
  pending current;
  bool open = false;
  auto finish = [&] {
    // A number used twice keeps the later shape.
    if (open) set[current.number] = make_shape(current, path);
    open = false;
  };
  int line_number = 0;
  for (const std::string& line : read_lines(path)) {
    ++line_number;
    if (line.rfind("shape ", 0) == 0) {
      // Stores the shape before this line, so that "same" or "mirror" can already find it.
      finish();
      std::istringstream words(line.substr(6));
      int number = 0;
      std::string how;
      words >> number >> how;
      if (number <= 0)
        throw tool_error(path + ":" + std::to_string(line_number) +
                         ": a shape needs a number above 0");
      if (how == "origin") {
        current = pending{number, 0, 0, {}};
        words >> current.origin_x >> current.origin_y;
        open = true;
      } else if (how == "same" || how == "mirror") {
        // Stays 0 if the number is missing, which no stored shape has, so the lookup fails.
        int from = 0;
        words >> from;
        const auto it = set.find(from);
        if (it == set.end())
          throw tool_error(path + ":" + std::to_string(line_number) + ": no shape " +
                           std::to_string(from) + " before it");
        art_shape copy = it->second;
        if (how == "mirror") {
          canvas m(copy.pixels.width, copy.pixels.height);
          for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) m.set(m.width - 1 - x, y, copy.pixels.get(x, y));
          // The point moves with its pixel: at width 6, column 4 becomes 6 - 1 - 4 = 1.
          copy.origin_x = m.width - 1 - copy.origin_x;
          copy.pixels = m;
        }
        set[number] = copy;
      } else {
        throw tool_error(path + ":" + std::to_string(line_number) + ": say origin, same or mirror");
      }
      continue;
    }
    if (line.empty() || line[0] == '#') {
      // A # line leaves the shape open and adds no row.
      if (line.empty()) finish();
      continue;
    }
    if (!open)
      throw tool_error(path + ":" + std::to_string(line_number) + ": pixel rows outside a shape");
    current.rows.push_back(line);
  }
  // The last shape may have no blank line after it.
  finish();
  return set;
}

}  // namespace numra::resources
