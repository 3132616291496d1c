/*
 * Turns a scenario file into the data a run needs and writes the file anew from what a run showed.
 * parse goes through the lines with one index that each branch moves past what it has used,
 * gathering settings, files and expected screens. Keys and snapshot requests go into one script in
 * the order of the file, so each screen is taken between the right keystrokes. rewrite reads the
 * same layout of an expect block, so a change to the format must be made in both.
 */
#include "scenario.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "console/cp437.h"

namespace scenario {
namespace {

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // The file is read in binary, so a CRLF file keeps its carriage returns until here; dropping
    // one makes both kinds of line ending parse alike.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the line is
// not scanned.
bool starts_with(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

bool is_bar_line(const std::string& s) {
  // The length check keeps a single '|' from serving as both bars, which unbar relies on; "||" is
  // an empty row.
  return s.size() >= 2 && s.front() == '|' && s.back() == '|';
}

std::string unbar(const std::string& s) { return s.substr(1, s.size() - 2); }

// Tells where the lines of a keys block stop. A blank line is no directive and stays in the
// script, while a comment line ends the block. A new directive must be added here too, or it would
// be swallowed as keys.
bool is_directive(const std::string& s) {
  for (const char* w : {"program ", "clock ", "date ", "exit ", "file ", "file-bytes ", "keys",
                        "expect ", "expect-file ", "expect-print", "printer ", "#"})
    if (starts_with(s, w)) return true;
  return false;
}

// Blanks around the value are cut and those inside it stay, so a name may hold spaces. The word
// must already have been matched at the start of the line.
std::string word_after(const std::string& line, const std::string& word) {
  std::string rest = line.substr(word.size());
  const auto b = rest.find_first_not_of(' ');
  const auto e = rest.find_last_not_of(' ');
  if (b == std::string::npos) throw std::runtime_error("'" + word + "' needs a value: " + line);
  return rest.substr(b, e - b + 1);
}

std::string hex_bytes(const std::vector<std::string>& lines) {
  std::string out, digits;
  for (const auto& l : lines)
    for (char c : l)
      if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  // Counted over the whole block, because a pair may be split between two lines. Characters that
  // are not hex digits are skipped: "41 0D 0A" gives three bytes.
  if (digits.size() % 2) throw std::runtime_error("odd number of hex digits in file-bytes");
  for (std::size_t i = 0; i < digits.size(); i += 2)
    out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace

std::string file_bytes(const std::vector<std::string>& utf8_lines) {
  std::string out;
  // Every line gets its CRLF, the last one too; a block without lines makes an empty file.
  for (const auto& l : utf8_lines) out += console::utf8_to_cp437(l) + "\r\n";
  return out;
}

scenario_file parse(const std::string& path) {
  scenario_file sc;
  sc.path = path;
  const auto lines = read_lines(path);
  std::size_t i = 0;
  // Expects the index at the first line of the body and leaves it behind "end". Nothing in the
  // body is interpreted, so blank lines and lines starting with '#' are content.
  auto block_until_end = [&](std::size_t& j) {
    std::vector<std::string> body;
    while (j < lines.size() && lines[j] != "end") body.push_back(lines[j++]);
    if (j >= lines.size()) throw std::runtime_error(path + ": a block has no 'end'");
    ++j;
    return body;
  };
  while (i < lines.size()) {
    const std::string& line = lines[i];
    if (line.empty() || starts_with(line, "#")) {
      ++i;
    } else if (starts_with(line, "program ")) {
      sc.program = word_after(line, "program ");
      ++i;
    } else if (starts_with(line, "clock ")) {
      sc.clock = word_after(line, "clock ");
      ++i;
    } else if (starts_with(line, "exit ")) {
      sc.exit_status = std::stoi(word_after(line, "exit "));
      ++i;
    } else if (starts_with(line, "date ")) {
      sc.date = word_after(line, "date ");
      ++i;
    } else if (starts_with(line, "file-bytes ")) {
      const std::string name = word_after(line, "file-bytes ");
      ++i;
      sc.files.push_back({name, hex_bytes(block_until_end(i))});
    } else if (starts_with(line, "file ")) {
      const std::string name = word_after(line, "file ");
      ++i;
      sc.files.push_back({name, file_bytes(block_until_end(i))});
    } else if (starts_with(line, "expect-file ")) {
      const std::string name = word_after(line, "expect-file ");
      ++i;
      sc.expected_files.push_back({name, file_bytes(block_until_end(i))});
    } else if (line == "expect-print") {
      ++i;
      std::string printed;
      // Unlike a file block, the expected print is not converted to code page 437 but keeps the
      // bytes of the scenario file.
      for (const auto& l : block_until_end(i)) printed += l + "\r\n";
      sc.expected_print = printed;
    } else if (line == "printer off") {
      sc.printer_off = true;
      ++i;
    } else if (starts_with(line, "keys")) {
      sc.script += line.substr(4) + "\n";
      ++i;
      while (i < lines.size() && !is_directive(lines[i])) sc.script += lines[i++] + "\n";
    } else if (starts_with(line, "expect ")) {
      expected_screen e;
      e.name = word_after(line, "expect ");
      // "end" is taken when the program ends by itself, not at a wait.
      if (e.name != "end") sc.script += "snapshot " + e.name + "\n";
      ++i;
      // Stops at 25 rows; a 26th is left to the main loop, which refuses it as a line it cannot
      // read.
      while (i < lines.size() && is_bar_line(lines[i]) && e.text.size() < 25)
        e.text.push_back(unbar(lines[i++]));
      if (i < lines.size() && lines[i] == "colours") {
        // Set by the heading alone, so a block can ask for colours before it has any rows.
        e.colours_asked = true;
        ++i;
        while (i < lines.size() && is_bar_line(lines[i]) && e.colours.size() < 50)
          e.colours.push_back(unbar(lines[i++]));
      }
      if (i < lines.size() && starts_with(lines[i], "cursor ")) e.cursor = lines[i++];
      if (i < lines.size() && starts_with(lines[i], "picture "))
        e.picture = word_after(lines[i++], "picture ");
      // Names must be unique because snapshots are matched to their screens by name.
      for (const auto& other : sc.screens)
        if (other.name == e.name)
          throw std::runtime_error(path + ": two screens are named " + e.name);
      // No rows at all is allowed, for a screen whose text has yet to be filled in; 24 rows are an
      // error.
      if (!e.text.empty() && e.text.size() != 25)
        throw std::runtime_error(path + ": expect " + e.name + " needs 25 lines");
      if (!e.colours.empty() && e.colours.size() != 50)
        throw std::runtime_error(path + ": colours of " + e.name + " need 50 lines");
      sc.screens.push_back(std::move(e));
    } else {
      throw std::runtime_error(path + ": cannot read line " + std::to_string(i + 1) + ": " + line);
    }
  }
  return sc;
}

// The scenario's own name comes first, so that screens of the same name in one folder stay apart:
// "a.scn" and "menu" give "a.menu.png".
std::string picture_name(const std::string& path, const std::string& snapshot_name) {
  return std::filesystem::path(path).stem().string() + "." + snapshot_name + ".png";
}

// Copies the lines outside expect blocks and replaces the content of a block with its snapshot.
// The result is returned, not written to the file.
std::string rewrite(const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& snapshots,
                    const std::set<std::string>& pictured) {
  std::map<std::string, std::string> by_name(snapshots.begin(), snapshots.end());
  const auto lines = read_lines(path);
  std::ostringstream out;
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string& line = lines[i];
    out << line << "\n";
    ++i;
    if (!starts_with(line, "expect ")) continue;
    const std::string name = word_after(line, "expect ");
    bool had_text = false, had_colours = false, had_cursor = false;
    // The old rows are skipped and only their presence is remembered, as it decides which parts
    // are written again.
    while (i < lines.size() && is_bar_line(lines[i])) {
      had_text = true;
      ++i;
    }
    if (i < lines.size() && lines[i] == "colours") {
      had_colours = true;
      ++i;
      while (i < lines.size() && is_bar_line(lines[i])) ++i;
    }
    if (i < lines.size() && starts_with(lines[i], "cursor ")) {
      had_cursor = true;
      ++i;
    }
    // The default name serves only a block without a picture line; a name chosen by hand is kept.
    std::string picture = picture_name(path, name);
    if (i < lines.size() && starts_with(lines[i], "picture "))
      picture = word_after(lines[i++], "picture ");
    // Colours only where the block asks for them: a colour change then
    // touches the scenarios about colours, not every screen.
    if (!had_text) had_cursor = true;
    auto it = by_name.find(name);
    if (it == by_name.end()) continue;
    std::istringstream snap(it->second);
    std::string s;
    for (int r = 0; r < 25 && std::getline(snap, s); ++r) out << "|" << s << "|\n";
    std::getline(snap, s);  // the colours heading
    if (had_colours) out << "colours\n";
    // The colour rows are read even when they are not wanted, otherwise the first of them would be
    // taken for the cursor line.
    for (int r = 0; r < 50 && std::getline(snap, s); ++r)
      if (had_colours) out << "|" << s << "|\n";
    if (std::getline(snap, s) && had_cursor) out << s << "\n";
    // A screen that is not in the pictured set loses its picture line here, even if the old block
    // had one.
    if (pictured.count(name)) out << "picture " << picture << "\n";
  }
  return out.str();
}

}  // namespace scenario
