// The header of a flashcard program's text export, as its import documents
// it: keys are case-insensitive, a separator is named (Tab, Comma, Semicolon,
// Space, Pipe, Colon) or written as itself, columns count from 1.
#include "export_header.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace verozi::list_formats {

namespace {

// Takes off LF, CR LF and a lone CR alike, since each line arrives with its end still on it.
std::string_view without_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return out;
}

// Names match in any case, but a character standing for itself is returned from the unlowered
// value, so "X" stays 'X'. A quote or a line end is refused, as is any unknown longer name.
std::optional<char> separator_named(std::string_view value) {
  const std::string v = lower(value);
  if (v == "tab" || v == "\t") return '\t';
  if (v == "comma" || v == ",") return ',';
  if (v == "semicolon" || v == ";") return ';';
  if (v == "space" || v == " ") return ' ';
  if (v == "pipe" || v == "|") return '|';
  if (v == "colon" || v == ":") return ':';
  if (value.size() == 1 && value[0] != '"' && value[0] != '\n' && value[0] != '\r') return value[0];
  return std::nullopt;
}

// The whole value must be digits: "2" gives 1, while "", "0", "2x" and "1001" give nothing.
// Refusing 0 also keeps n - 1 from wrapping round.
std::optional<std::size_t> column_number(std::string_view value) {
  std::size_t n = 0;
  const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
  if (r.ec != std::errc{} || r.ptr != value.data() + value.size() || n < 1 || n > 1000)
    return std::nullopt;
  return n - 1;
}

}  // namespace

bool is_export_header_line(std::string_view line) {
  line = without_line_end(line);
  if (line.empty() || line[0] != '#') return false;
  const auto colon = line.find(':');
  // At least one character must stand between "#" and the colon, so "#:x" is no header line.
  return colon != std::string_view::npos && colon > 1 &&
         std::all_of(
             line.begin() + 1, line.begin() + static_cast<std::ptrdiff_t>(colon),
             [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == ' '; });
}

export_header read_export_header(const std::vector<std::string_view>& lines) {
  export_header h;
  while (h.lines < lines.size() && is_export_header_line(lines[h.lines])) {
    const std::string_view line = without_line_end(lines[h.lines]);
    // Counted before the key is looked at, so a line with an unknown key or a bad column number is
    // still skipped as header, and the continue below cannot loop on it.
    ++h.lines;
    const auto colon = line.find(':');
    const std::string key = lower(trimmed(line.substr(1, colon - 1)));
    // The separator may be a blank or a tab itself: only the line end goes.
    const std::string_view raw_value = line.substr(colon + 1);
    const std::string_view value = trimmed(raw_value);
    if (key == "separator") {
      // A tab written as itself is trimmed to nothing, so the untrimmed value is tried then; "; "
      // still gives ';'.
      h.separator = separator_named(value.empty() ? raw_value : value);
    } else if (key == "html") {
      // Any value but "true" sets false rather than leaving html unset, which stops text_of_field
      // from judging each field by its looks.
      h.html = lower(value) == "true";
    } else if (key == "notetype column" || key == "deck column" || key == "guid column" ||
               key == "tags column") {
      const auto column = column_number(value);
      if (!column) continue;
      // layout_of passes over these columns: with "#deck column:1" column 0 is listed, and
      // question and answer become columns 1 and 2.
      h.other_columns.push_back(*column);
      if (key == "deck column") h.deck_column = column;
    }
  }
  return h;
}

}  // namespace verozi::list_formats
