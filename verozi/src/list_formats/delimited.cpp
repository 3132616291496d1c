// CSV and TSV through libcsv: spreadsheets' and flashcard programs' exports.
//
// The file is fed to the parser one line at a time, so that every record
// knows the line it starts on for the report. Only the first four cells of a
// record are kept: question, answer, errors, tries.
#include <csv.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "console/cp437.h"
#include "list_formats.h"
#include "text_encoding.h"

namespace verozi::list_formats {

namespace {

constexpr std::size_t kept_cells = 4;
// More pairs than fifty lists hold is no word list but a mistake.
constexpr std::size_t max_records = 50 * max_pairs;

struct record {
  std::size_t line = 0;
  std::vector<std::string> cells;
  std::size_t cell_count = 0;
};

struct collector {
  std::vector<record> records;
  record current;
  std::size_t line = 0;  // the line being fed
  bool awaiting_start = true;
  bool too_many = false;
};

void on_field(void* data, std::size_t length, void* user) {
  auto& c = *static_cast<collector*>(user);
  if (c.current.cell_count++ < kept_cells)
    c.current.cells.emplace_back(static_cast<const char*>(data), length);
}

void on_record(int, void* user) {
  auto& c = *static_cast<collector*>(user);
  if (c.records.size() < max_records) c.records.push_back(std::move(c.current));
  else c.too_many = true;
  c.current = record{};
  c.awaiting_start = true;
}

// A tab separates TSV's cells, so only the blank counts as space there.
int blank_only(unsigned char ch) { return ch == ' '; }

// The lines of a text with their ends (LF, CR LF, or a lone CR).
std::vector<std::string_view> lines_with_ends(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      lines.push_back(text.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool is_line_end_only(std::string_view line) {
  return line.find_first_not_of("\r\n") == std::string_view::npos;
}

// The separator a spreadsheet chose: the semicolon where the comma is the
// decimal sign (Swedish locales), else the comma. Counted outside quotes in
// the first line that holds anything.
char csv_separator(const std::vector<std::string_view>& lines) {
  for (const auto line : lines) {
    if (is_line_end_only(line)) continue;
    std::size_t commas = 0, semicolons = 0;
    bool quoted = false;
    for (char ch : line) {
      if (ch == '"') quoted = !quoted;
      if (quoted) continue;
      if (ch == ',') ++commas;
      if (ch == ';') ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
  }
  return ',';
}

// Flashcard programs open an export with lines like "#separator:tab".
bool is_export_header(std::string_view line) {
  if (line.empty() || line[0] != '#') return false;
  const auto colon = line.find(':');
  return colon != std::string_view::npos &&
         std::all_of(
             line.begin() + 1, line.begin() + static_cast<std::ptrdiff_t>(colon),
             [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == ' '; });
}

struct parse_outcome {
  std::vector<record> records;
  std::size_t error_line = 0;  // 0: parsed
  bool too_many = false;
};

parse_outcome parse_lines(const std::vector<std::string_view>& lines, std::size_t first,
                          char separator, bool quotes) {
  csv_parser p{};
  csv_init(&p, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_delim(&p, static_cast<unsigned char>(separator));
  // A byte that UTF-8 text never holds: no cell is quoted.
  if (!quotes) csv_set_quote(&p, 0xFF);
  if (separator == '\t') csv_set_space_func(&p, blank_only);
  collector c;
  parse_outcome out;
  for (std::size_t i = first; i < lines.size() && !c.too_many; ++i) {
    c.line = i + 1;
    if (c.awaiting_start && !is_line_end_only(lines[i])) {
      c.current.line = c.line;
      c.awaiting_start = false;
    }
    if (csv_parse(&p, lines[i].data(), lines[i].size(), on_field, on_record, &c) !=
        lines[i].size()) {
      out.error_line = c.line;
      break;
    }
  }
  if (out.error_line == 0 && csv_fini(&p, on_field, on_record, &c) != 0)
    out.error_line = c.current.line != 0 ? c.current.line : lines.size();
  csv_free(&p);
  out.records = std::move(c.records);
  out.too_many = c.too_many;
  return out;
}

std::string lower(std::string_view utf8) {
  std::string out;
  for (char ch : console::utf8_to_cp437(utf8)) {
    auto b = static_cast<unsigned char>(ch);
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
    if (b == 0x8F) b = 0x86;  // Å
    if (b == 0x8E) b = 0x84;  // Ä
    if (b == 0x99) b = 0x94;  // Ö
    out.push_back(static_cast<char>(b));
  }
  return console::cp437_to_utf8(out);
}

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

// The words a first row of column names is made of.
constexpr std::array<std::string_view, 38> header_words = {
    "fråga",        "frågor",  "frågan",      "svar",       "svaret",  "question", "answer",
    "front",        "back",    "term",        "definition", "ord",     "glosa",    "glosor",
    "översättning", "word",    "translation", "framsida",   "baksida", "svenska",  "engelska",
    "tyska",        "franska", "spanska",     "italienska", "finska",  "norska",   "danska",
    "latin",        "ryska",   "swedish",     "english",    "german",  "french",   "spanish",
    "fel",          "försök",  "tries"};

bool is_header_word(std::string_view cell) {
  const std::string w = lower(trimmed(cell));
  return std::find(header_words.begin(), header_words.end(), w) != header_words.end();
}

bool is_whole_number(std::string_view cell) {
  const std::string t = trimmed(cell);
  std::string_view v = t;
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) v.remove_prefix(1);
  return !v.empty() &&
         std::all_of(v.begin(), v.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool has_counters(const record& r) {
  return r.cells.size() >= 4 && is_whole_number(r.cells[2]) && is_whole_number(r.cells[3]);
}

// A first row of column names: both texts are such names, or the rows below
// have counters where this one has words.
bool is_header(const record& first, const std::vector<record>& all) {
  if (first.cells.size() >= 2 && is_header_word(first.cells[0]) && is_header_word(first.cells[1]))
    return true;
  if (first.cells.size() < 4 || has_counters(first)) return false;
  if (trimmed(first.cells[2]).empty() || trimmed(first.cells[3]).empty()) return false;
  return std::any_of(all.begin(), all.end(), has_counters);
}

bool is_empty_record(const record& r) {
  return std::all_of(r.cells.begin(), r.cells.end(),
                     [](const std::string& c) { return trimmed(c).empty(); });
}

const char* separator_name(char separator) {
  switch (separator) {
    case ';': return "semikolon";
    case '\t': return "tab";
    default: return "komma";
  }
}

}  // namespace

read_result read_delimited(std::string_view bytes, format f) {
  read_result out;
  const char* kind = f == format::tsv ? "TSV" : "CSV";
  if (bytes.size() > max_input_bytes) {
    out.error = "filen är större än " + std::to_string(max_input_bytes >> 20) +
                " MB; det är ingen ordlista";
    return out;
  }
  const auto text = decode_file_text(bytes, true);
  if (!text) {
    out.error = "filen är varken UTF-8, UTF-16 eller Windows-1252";
    return out;
  }
  const auto lines = lines_with_ends(text->utf8);
  std::size_t first = 0;
  if (f == format::tsv)
    while (first < lines.size() && is_export_header(lines[first])) ++first;
  if (first > 0)
    out.notices.push_back(
        {1, std::to_string(first) + " inställningsrader från exporten (#...:...), hoppades över"});

  const char separator = f == format::tsv ? '\t' : csv_separator(lines);
  parse_outcome parsed = parse_lines(lines, first, separator, true);
  if (parsed.error_line != 0 && f == format::tsv) {
    // Some flashcard programs write cells without quoting: a quote is a letter there.
    parsed = parse_lines(lines, first, separator, false);
    out.notices.push_back({0, "citattecken lästes som vanliga tecken (cellerna är inte citerade)"});
  }
  if (parsed.error_line != 0) {
    out.error = "rad " + std::to_string(parsed.error_line) +
                ": citattecknen går inte ihop (en cell inom citattecken ska sluta med ett "
                "citattecken följt av " +
                separator_name(separator) + " eller radslut)";
    return out;
  }
  if (parsed.too_many) {
    out.error = "filen har mer än " + std::to_string(max_records) + " rader; dela upp den";
    return out;
  }
  out.what = std::string(kind) + ", " + text->encoding + ", " + separator_name(separator);

  std::vector<std::size_t> empty_rows;
  bool first_row = true;
  for (const record& r : parsed.records) {
    if (is_empty_record(r)) {
      empty_rows.push_back(r.line);
      continue;
    }
    if (first_row) {
      first_row = false;
      // Flashcard exports have no header, and a pair like "ord", "word" is no header.
      if (f == format::csv && is_header(r, parsed.records)) {
        out.notices.push_back({r.line, "rubrikrad, hoppades över"});
        continue;
      }
    }
    found_pair p;
    p.line = r.line;
    if (r.cells.size() > 0) p.question = r.cells[0];
    if (r.cells.size() > 1) p.answer = r.cells[1];
    if (has_counters(r)) {
      p.errors = trimmed(r.cells[2]);
      p.tries = trimmed(r.cells[3]);
    }
    out.pairs.push_back(std::move(p));
  }
  // Spreadsheets may end with many empty rows: one notice names the first few.
  if (!empty_rows.empty()) {
    std::string lines;
    for (std::size_t i = 0; i < empty_rows.size() && i < 5; ++i)
      lines += (i ? ", " : "") + std::to_string(empty_rows[i]);
    if (empty_rows.size() > 5) lines += ", ...";
    out.notices.push_back(
        {0, (empty_rows.size() == 1 ? std::string("en tom rad")
                                    : std::to_string(empty_rows.size()) + " tomma rader") +
                " hoppades över (rad " + lines + ")"});
  }
  return out;
}

namespace {

std::string quoted(const std::string& utf8) {
  std::string out(utf8.size() * 2 + 2, '\0');
  out.resize(csv_write2(out.data(), out.size(), utf8.data(), utf8.size(), '"'));
  return out;
}

// TSV's readers take a cell as it stands; only a cell that would break the
// row (or read as a quoted one, or as an export's setting) is quoted.
std::string tsv_cell(const std::string& utf8) {
  if (utf8.find_first_of("\t\r\n\"") == std::string::npos && (utf8.empty() || utf8[0] != '#'))
    return utf8;
  return quoted(utf8);
}

}  // namespace

std::string write_csv(const std::vector<question_pair>& pairs) {
  // The mark tells spreadsheets the file is UTF-8; the header names the columns.
  std::string out =
      "\xEF\xBB\xBF"
      "Fråga,Svar,Fel,Försök\r\n";
  for (const auto& p : pairs) {
    out += quoted(to_utf8(p.question, p.question_as_read)) + "," +
           quoted(to_utf8(p.answer, p.answer_as_read)) + "," + std::to_string(p.error_count) + "," +
           std::to_string(p.try_count) + "\r\n";
  }
  return out;
}

std::string write_tsv(const std::vector<question_pair>& pairs) {
  std::string out;
  for (const auto& p : pairs)
    out += tsv_cell(to_utf8(p.question, p.question_as_read)) + "\t" +
           tsv_cell(to_utf8(p.answer, p.answer_as_read)) + "\n";
  return out;
}

}  // namespace verozi::list_formats
