// The one field through which every text is typed: file names, the heading of
// a printout, questions and answers, and the answers of a drill.
//
// Editing happens only at the end of the text, so the field's state is just
// the text: the cursor always stands behind its last character.
#include "line_input.h"

#include <array>
#include <cstdint>

#include "console/keys.h"
#include "main_screen.h"

namespace verozi {

namespace {

// The accented letters that "Versaler" turns into capitals, in code page 437;
// every other accented letter stays as typed.
struct capital_pair {
  std::uint8_t small;
  std::uint8_t capital;
};
constexpr std::array<capital_pair, 5> accented_capitals = {{
    {134, 143},  // å Å
    {132, 142},  // ä Ä
    {148, 153},  // ö Ö
    {129, 154},  // ü Ü
    {130, 144},  // é É
}};

}  // namespace

std::string capitals_of_key(std::string key) {
  if (key.size() != 1) return key;  // extended keys are never converted
  auto ch = static_cast<std::uint8_t>(key[0]);
  if (ch >= 'a' && ch <= 'z') {
    ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
  } else {
    for (const auto& p : accented_capitals)
      if (p.small == ch) ch = p.capital;
  }
  key[0] = static_cast<char>(ch);
  return key;
}

std::string trim_blanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string line_input(verozi_state& s, int max_length, std::string input_text) {
  auto& con = s.con;
  const int row = con.cursor_row();
  const int start_column = con.cursor_column();
  const auto limit = static_cast<std::size_t>(max_length < 0 ? 0 : max_length);

  write_within_row(s, row, start_column, std::string(limit, ' '));
  write_within_row(s, row, start_column, input_text);

  for (;;) {
    const int column = start_column + static_cast<int>(input_text.size());
    con.locate(row, column, true);
    std::string key = con.wait_key();
    if (s.capitals_only == 1) key = capitals_of_key(key);
    s.last_key = key;

    if (key == console::keys::enter || key == console::keys::esc) break;
    if (key == console::keys::backspace) {
      if (!input_text.empty()) {
        // Over the removed character and the column after it.
        write_within_row(s, row, column - 1, "  ");
        input_text.pop_back();
      }
      continue;
    }
    // Unsigned, so that 127 and the letters above 127 count as printable.
    const bool printable = key.size() == 1 && static_cast<std::uint8_t>(key[0]) >= 32;
    if (printable && input_text.size() < limit) {
      write_within_row(s, row, column, key);
      input_text += key;
    }
  }

  const int end_column = start_column + static_cast<int>(input_text.size());
  con.locate(row, end_column, true);
  if (s.last_key == console::keys::esc) return {};
  return trim_blanks(input_text);
}

}  // namespace verozi
