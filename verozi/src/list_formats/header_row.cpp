// Column names as teachers write them above a word list.
#include "header_row.h"

#include <algorithm>
#include <string>

#include "console/cp437.h"

namespace verozi::list_formats {

namespace {

// Both names must be written in lower case, because is_column_name lowers only the cell before it
// compares them.
struct language {
  std::string_view swedish;
  std::string_view english;
};

// The languages taught in Swedish schools, as modern languages and as
// mother tongues, the most taught first; a list of words names its columns
// after them.
constexpr language languages[] = {
    {"svenska", "swedish"},
    {"engelska", "english"},
    {"spanska", "spanish"},
    {"tyska", "german"},
    {"franska", "french"},
    {"arabiska", "arabic"},
    {"somaliska", "somali"},
    {"finska", "finnish"},
    {"persiska", "persian"},
    {"polska", "polish"},
    {"bosniska", "bosnian"},
    {"kroatiska", "croatian"},
    {"serbiska", "serbian"},
    {"kurdiska", "kurdish"},
    {"tigrinja", "tigrinya"},
    {"turkiska", "turkish"},
    {"albanska", "albanian"},
    {"dari", "dari"},
    {"pashto", "pashto"},
    {"ryska", "russian"},
    {"ukrainska", "ukrainian"},
    {"kinesiska", "chinese"},
    {"japanska", "japanese"},
    {"italienska", "italian"},
    {"portugisiska", "portuguese"},
    {"thailändska", "thai"},
    {"vietnamesiska", "vietnamese"},
    {"rumänska", "romanian"},
    {"grekiska", "greek"},
    {"ungerska", "hungarian"},
    {"norska", "norwegian"},
    {"danska", "danish"},
    {"isländska", "icelandic"},
    {"estniska", "estonian"},
    {"lettiska", "latvian"},
    {"litauiska", "lithuanian"},
    {"nederländska", "dutch"},
    {"latin", "latin"},
    {"hebreiska", "hebrew"},
    {"hindi", "hindi"},
    {"urdu", "urdu"},
    {"tamil", "tamil"},
    {"samiska", "sami"},
    {"meänkieli", "meankieli"},
    {"romani", "romani"},
    {"jiddisch", "yiddish"},
    {"amhariska", "amharic"},
    {"swahili", "swahili"},
    {"mandarin", "mandarin"},
    {"farsi", "farsi"},
    {"teckenspråk", "sign language"},
};

// Words for the question's and the answer's column, and for the counters'.
constexpr std::string_view column_words[] = {
    "fråga",     "frågor",     "frågan",      "svar",       "svaret",       "question",
    "questions", "answer",     "answers",     "front",      "back",         "term",
    "terms",     "definition", "definitions", "ord",        "orden",        "glosa",
    "glosor",    "glosan",     "betydelse",   "betydelser", "översättning", "översättningar",
    "word",      "words",      "meaning",     "meanings",   "translation",  "translations",
    "framsida",  "baksida",    "uttal",       "förklaring", "fel",          "försök",
    "tries",     "errors",     "mistakes",    "språk",      "language",     "vocabulary",
    "glossary",  "begrepp",    "concept",     "sida 1",     "sida 2",       "side 1",
    "side 2",    "text 1",     "text 2",      "modersmål",
};

// As code page 437 knows the letters, lower case.
std::string lower(std::string_view utf8) {
  // In code page 437 each letter is one byte, so Å can be lowered by swapping a byte, where UTF-8
  // needs two. The result goes back to UTF-8 to be comparable with the tables: "FRÅGA" becomes
  // "fråga".
  std::string out;
  for (char ch : console::utf8_to_cp437(utf8)) {
    // Where char is signed, a byte such as 0x8F would be negative and equal none of the constants
    // below.
    auto b = static_cast<unsigned char>(ch);
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
    if (b == 0x8F) b = 0x86;  // Å
    if (b == 0x8E) b = 0x84;  // Ä
    if (b == 0x99) b = 0x94;  // Ö
    // Other capitals outside ASCII stay as they are. That costs no match today, as the tables use
    // only å, ä and ö beyond ASCII; a new name with another such letter needs its own line here.
    if (b == 0x90) b = 0x82;  // É
    out.push_back(static_cast<char>(b));
  }
  return console::cp437_to_utf8(out);
}

// Blanks inside the cell stay, so "sida 1" matches its entry but the same words with two blanks
// between them do not.
std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace

// The whole cell has to be a name: " Svenska " is one, "svenska ord" is not. Words such as "ord"
// or "svar" can also be vocabulary, so is_header asks this of both the question and the answer
// cell before it drops a row on names alone.
bool is_column_name(std::string_view cell_utf8) {
  const std::string w = lower(trimmed(cell_utf8));
  // A row too short for the wanted column reaches this as an empty string from cell(), and so
  // never counts as named.
  if (w.empty()) return false;
  if (std::find(std::begin(column_words), std::end(column_words), w) != std::end(column_words))
    return true;
  // Either spelling will do, whatever the other column uses, so "Polska" beside "English" passes
  // as a pair of names.
  return std::any_of(std::begin(languages), std::end(languages),
                     [&](const language& l) { return l.swedish == w || l.english == w; });
}

}  // namespace verozi::list_formats
