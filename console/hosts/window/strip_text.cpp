/*
 * Joins the host's state into one line of words, decides from stored deadlines which texts show at
 * a given moment, and turns those texts into lines of code page 437 glyphs. The strip_text setters
 * only store words and end times; at and next_change work everything out from these and the time
 * passed in. For drawing, text goes through strip_glyphs first and wrap_glyphs after it, because
 * wrapping counts one byte as one column and looks for the no-break space as a single byte.
 */
#include "window/strip_text.h"

#include <string_view>

#include "console/cp437.h"

namespace console::window {
namespace {

constexpr const char* dash = " \xE2\x80\x93 ";  // –
constexpr const char* pause_words =
    "paus (Pause forts\xC3\xA4tter, mellanslag eller \xE2\x86\x92 tar ett steg)";
constexpr char no_break = static_cast<char>(255);  // code page 437's no-break space

// A word longer than a line, in pieces that fit: broken where a no-break
// space glues it (the words of one key), inside a word only where no such
// place is left.
std::vector<std::string> pieces(std::string_view word, std::size_t columns) {
  std::vector<std::string> out;
  std::string line;
  while (!word.empty()) {
    const std::size_t end = word.find(no_break);
    std::string_view part = word.substr(0, end);
    word = end == std::string_view::npos ? std::string_view() : word.substr(end + 1);
    if (line.size() + (line.empty() ? 0 : 1) + part.size() <= columns) {
      // The glue becomes a plain blank here. At 15 columns "Ctrl+F11/F12:" (13) and
      // "saktare/fortare" (15) would need 29, so they go on two lines.
      line += (line.empty() ? "" : " ") + std::string(part);
      continue;
    }
    if (!line.empty()) out.push_back(std::move(line));
    line.clear();
    // Cuts only while more than a full line is left, so the rest is never empty and the next glued
    // part may join it: 25 letters at 10 columns give 10, 10 and an open 5. Needs columns above
    // zero to end, which wrap_glyphs ensures.
    for (; part.size() > columns; part.remove_prefix(columns))
      out.emplace_back(part.substr(0, columns));
    line = part;
  }
  if (!line.empty()) out.push_back(std::move(line));
  return out;
}

// Words (between blanks) placed on lines greedily.
void place_words(std::string_view text, std::size_t columns, std::vector<std::string>& lines) {
  std::string line;
  const auto flush = [&] {
    if (!line.empty()) lines.push_back(std::move(line));
    // A moved-from string has no specified content, so it is emptied before reuse.
    line.clear();
  };
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (word.empty()) continue;
    if (line.size() + (line.empty() ? 0 : 1) + word.size() <= columns) {
      line += (line.empty() ? "" : " ") + std::string(word);
      continue;
    }
    flush();
    std::vector<std::string> p = pieces(word, columns);
    // The last piece stays open as the current line, so that following words can fill it up.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) lines.push_back(std::move(p[i]));
    if (!p.empty()) line = std::move(p.back());
  }
  flush();
}

}  // namespace

// The keys' items one a line ("\n" between them), the words of each glued.
const char* const teaching_keys_text =
    "Pause:\xC2\xA0paus\n"
    "Ctrl+F11/F12:\xC2\xA0saktare/fortare\n"
    "Ctrl+Skift+F5:\xC2\xA0spela\xC2\xA0in\n"
    "Ctrl+T:\xC2\xA0text\xC2\xA0p\xC3\xA5/av";

std::string state_words(const std::string& controls, bool paused, const std::string& notice) {
  std::string words;
  for (const std::string& part : {controls, paused ? std::string(pause_words) : "", notice})
    if (!part.empty()) words += (words.empty() ? "" : dash) + part;
  return words;
}

std::string title_text(const std::string& name, const std::string& words) {
  return words.empty() ? name : name + dash + words;
}

void strip_text::set_state(const std::string& words, double now) {
  // Repeating the same words must not restart the time at the edge: words set at 10 s go at 14 s
  // however often they are set again.
  if (words == words_) return;
  words_ = words;
  // The keys give way to the first thing the state says, for good.
  if (!words_.empty()) hint_until_ = 0;
  edge_until_ = words_.empty() ? 0 : now + edge_state_s;
}

void strip_text::strip_shown(double now) {
  // The one showing is used up even when the state has words at that moment and the keys never
  // appear.
  if (hinted_) return;
  hinted_ = true;
  if (words_.empty()) hint_until_ = now + keys_hint_s;
}

strip_lines strip_text::at(double now, bool strip, bool fullscreen) const {
  strip_lines l;
  if (strip) {
    l.narration = narration_;
    if (!words_.empty()) l.state = words_;
    else if (now < hint_until_) {
      l.state = teaching_keys_text;
      l.keys_hint = true;
    }
  } else if (fullscreen && now < edge_until_) {
    l.state = words_;
  }
  return l;
}

double strip_text::next_change(double now) const {
  double next = std::numeric_limits<double>::infinity();
  for (double t : {hint_until_, edge_until_})
    if (t > now && t < next) next = t;
  return next;
}

std::string strip_glyphs(const std::string& utf8) {
  std::string out;
  std::string_view text = utf8;
  while (!text.empty()) {
    const auto cp = next_utf8(text);
    if (!cp) continue;
    // Kept ahead of the test for 32 and above, which would make it a question mark; wrap_glyphs
    // splits items on it.
    if (*cp == '\n') {
      out += '\n';
      continue;
    }
    if (*cp == U'\u2013' || *cp == U'\u2014' || *cp == U'\u2212') out += '-';
    else if (*cp == U'\u00D7') out += 'x';
    else if (*cp == U'\u2018' || *cp == U'\u2019') out += '\'';
    else if (*cp == U'\u201C' || *cp == U'\u201D') out += '"';
    else if (*cp == U'\u2026') out += "...";
    else if (const auto b = *cp >= 32 ? unicode_to_cp437(*cp) : std::nullopt) out += char(*b);
    else out += '?';
  }
  return out;
}

std::vector<std::string> wrap_glyphs(const std::string& glyphs, int columns) {
  std::vector<std::string> lines;
  if (columns <= 0) return lines;
  const auto width = static_cast<std::size_t>(columns);
  // Items one a line where lines are short; run on with a dot between them
  // where they are long.
  std::string_view text = glyphs;
  std::string run_on;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view item = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The blanks around the dot make it a word of its own, so a line may break on either side of
    // it.
    if (columns >= 40) run_on += (run_on.empty() ? "" : " \xFA ") + std::string(item);
    else place_words(item, width, lines);
  }
  if (!run_on.empty()) place_words(run_on, width, lines);
  // Only now, since place_words must still see glued words as one.
  for (std::string& line : lines)
    for (char& c : line)
      if (c == no_break) c = ' ';
  return lines;
}

}  // namespace console::window
