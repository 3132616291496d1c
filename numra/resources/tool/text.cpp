/*
 * Turns a text file into lines and a word into an int, with tool_error for what cannot be read.
 */
#include "text.h"

#include <fstream>

#include "canvas.h"

namespace numra::resources {

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw tool_error("cannot read " + path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int number(const std::string& word) {
  try {
    std::size_t used = 0;
    const int n = std::stoi(word, &used);
    if (used == word.size()) return n;
  } catch (const std::exception&) {
  }
  // Reached when stoi throws (no number, or beyond int) and when it stops early.
  throw tool_error("not a number: " + word);
}

}  // namespace numra::resources
