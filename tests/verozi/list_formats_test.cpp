// Lists in other programs' formats: what each reader makes of small files as
// spreadsheets, flashcard programs and vocabulary trainers write them, what it
// refuses and says, and the command line's files (splitting, never over an
// existing file, round trips).
#include "list_formats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console/cp437.h"
#include "conversion.h"
#include "in_own_folder.h"
#include "list_file.h"
#include "question_pairs.h"

namespace {

namespace fs = std::filesystem;
namespace lf = verozi::list_formats;
using console::cp;
using verozi::question_pair;

using test_pairs::pair;

// One notice a case must get. The test joins line and fragment into "rad LINE: FRAGMENT" and
// searches the printed notices for that text, so both have to match together.
struct expected_notice {
  // Line in the input, counted from 1. 0 stands for notices about the file as a whole, such as the
  // chosen encoding or a sum over many fields.
  std::size_t line;
  // Has to be the beginning of the notice's text, since it is sought directly after "rad N: ". The
  // end may be left out: "rubrikrad" is enough for a notice that goes on to quote the header's
  // cells.
  const char* fragment;
};

// The cases fill this by position, so a new field belongs at the end with a default value. That is
// also why some cases hold empty braces: they step over notices and columns to reach options.
struct import_case {
  const char* name;  // the test's name
  // Printed with each failed check, to say in words what the small file was meant to show.
  const char* what;
  // The file's raw bytes in whatever encoding the case is about, so not necessarily UTF-8.
  std::string bytes;
  lf::format format;
  // The pairs after checked_pairs, not straight from the reader: letters the list cannot hold are
  // already "?" here, and pairs without a question or an answer are gone.
  std::vector<question_pair> pairs;
  // The complete set of notices, because their number is compared too. Left empty, it demands that
  // the import says nothing at all.
  std::vector<expected_notice> notices = {};
  // Counted from 1 and used for KVTML alone. Left at its default, the first two languages are
  // taken. A CSV or TSV case chooses its columns in options.columns.
  lf::kvtml_columns columns = {};
  // Used for CSV and TSV alone; read() drops it for KVTML.
  lf::delimited_options options = {};
};

// ctest and failures show a case by its name, not by its bytes.
void PrintTo(const import_case& c, std::ostream* os) { *os << c.name; }

// Picks the reader by format, so that one test body serves all cases. Each reader gets only its
// own settings: columns set for a CSV case, or options set for a KVTML case, have no effect and
// raise no error here.
lf::read_result read(const std::string& bytes, lf::format f, lf::kvtml_columns columns = {},
                     const lf::delimited_options& options = {}) {
  return f == lf::format::kvtml ? lf::read_kvtml(bytes, columns)
                                : lf::read_delimited(bytes, f, options);
}

// The name a case gives itself, for the test's name.
template <typename case_type>
std::string case_name(const ::testing::TestParamInfo<case_type>& info) {
  // googletest puts this after the instantiation's prefix and the test's name. It accepts only
  // ASCII letters, digits and underscores, and two cases in one instantiation must not share a
  // name.
  return info.param.name;
}

// Puts each notice on a line of its own. The same text is both what the expected fragments are
// sought in and what a failure prints, so a failure shows exactly what was searched.
std::string all_notices(const std::vector<lf::notice>& notices) {
  std::string out;
  for (const auto& n : notices) out += "rad " + std::to_string(n.line) + ": " + n.text + "\n";
  return out;
}

// Adds nothing to the parameter class; the test body needs no set-up, since it reads from memory
// and touches no files.
class list_formats_import : public ::testing::TestWithParam<import_case> {};

// Takes the same two steps for every case: the reader turns bytes into pairs, then checked_pairs
// fits these to what a list can hold. Both steps may give notices, and the case lists them
// together without saying which step spoke.
TEST_P(list_formats_import, reads_pairs_and_says_what_it_changed) {
  const import_case& c = GetParam();
  const lf::read_result r = read(c.bytes, c.format, c.columns, c.options);
  // Stops the case here on an error, since a refused file has no pairs worth comparing. The
  // reader's own message becomes the failure's text.
  ASSERT_EQ("", r.error) << c.what;
  // The last argument, false, leaves letters in the case they were read in. With true the texts
  // would become capitals, as the test of capitals below shows, and the expected pairs would not
  // match.
  const lf::checked_list list = lf::checked_pairs(r.pairs, lf::in_capitals, false);
  EXPECT_EQ(c.pairs, list.pairs) << c.what;
  std::vector<lf::notice> notices = r.notices;
  notices.insert(notices.end(), list.notices.begin(), list.notices.end());
  const std::string said = all_notices(notices);
  // Catches notices nobody expected; the loop below only finds missing ones. Both checks let the
  // test go on, so one run shows all that differs.
  EXPECT_EQ(c.notices.size(), notices.size()) << c.what << "\n" << said;
  for (const auto& n : c.notices)
    EXPECT_NE(std::string::npos,
              said.find("rad " + std::to_string(n.line) + ": " + std::string(n.fragment)))
        << c.what << ": no notice at line " << n.line << " with '" << n.fragment << "' in\n"
        << said;
}

const std::string kvtml_two_lessons_three_languages = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0">
  <identifiers>
    <identifier id="0"><name>Svenska</name></identifier>
    <identifier id="1"><name>Engelska</name></identifier>
    <identifier id="2"><name>Tyska</name></identifier>
  </identifiers>
  <entries>
    <entry id="0"><translation id="0"><text>hund</text></translation><translation id="1"><text>dog</text>
      <grade fromid="0"><currentgrade>1</currentgrade><count>5</count><errorcount>2</errorcount></grade>
      </translation><translation id="2"><text>Hund</text></translation></entry>
    <entry id="1"><translation id="0"><text>katt</text></translation><translation id="1"><text>cat</text></translation><translation id="2"><text>Katze</text></translation></entry>
    <entry id="2"><translation id="0"><text>häst</text></translation><translation id="1"><text>horse</text></translation><translation id="2"><text>Pferd</text></translation></entry>
    <entry id="3"><translation id="0"><text>fisk</text></translation><translation id="2"><text>Fisch</text></translation></entry>
  </entries>
  <lessons>
    <container><name>Andra</name><entry id="2"/></container>
    <container><name>Första</name><entry id="1"/><container><name>Inne</name><entry id="0"/></container></container>
  </lessons>
</kvtml>
)";

// UTF-16 cases give std::string a length, as the first zero byte would otherwise end the text: 2
// bytes of mark and 12 characters of 2 bytes make 26. Literals are split where a letter a to f
// follows a hex escape, which would swallow it. Counters that cannot be true cost a pair its
// counters but not its place: 7 errors in 3 tries gives a notice and pair("x", "y") with none.
INSTANTIATE_TEST_SUITE_P(
    cases, list_formats_import,
    ::testing::Values(
        import_case{
            "csv_quotes_and_crlf",
            "CSV: quotes, doubled quotes, a comma inside, CR LF",
            "\"ja, visst\",\"yes, sure\"\r\n\"s\xC3\xA4g \"\"hej\"\"\", \"say \"\"hi\"\"\"\r\n",
            lf::format::csv,
            {pair("ja, visst", "yes, sure"), pair("säg \"hej\"", "say \"hi\"")}},
        import_case{"csv_swedish_semicolons_header_counters",
                    "CSV from a Swedish spreadsheet: semicolons, a header, counters",
                    "Fr\xC3\xA5ga;Svar;Fel;F\xC3\xB6rs\xC3\xB6k\r\nhund;dog;2;5\r\n\"1,5\";"
                    "\"en och en halv\";0;1\r\n",
                    lf::format::csv,
                    {pair("hund", "dog", 2, 5), pair("1,5", "en och en halv", 0, 1)},
                    {{1, "rubrikrad"}}},
        import_case{"csv_language_header_empty_rows",
                    "CSV: a header of language names, empty rows at the end",
                    "Svenska,Engelska\nbok,book\n,\n,\n",
                    lf::format::csv,
                    {pair("bok", "book")},
                    {{1, "rubrikrad"}, {0, "2 tomma rader hoppades över (rad 3, 4)"}}},
        import_case{"csv_header_known_by_counters",
                    "CSV: a header known by the counters below it",
                    "Ord,Betydelse,Antal fel,Antal g\xC3\xA5nger\nbok,book,1,3\n",
                    lf::format::csv,
                    {pair("bok", "book", 1, 3)},
                    {{1, "rubrikrad"}}},
        import_case{
            "csv_windows_1252",
            "CSV in Windows-1252 from an older spreadsheet",
            "h\xE4st;horse\r\n\xF6ga;eye\r\ncaf\xE9;caf\xE9\r\n\x92t;\x93x\x94\r\n",
            lf::format::csv,
            {pair("häst", "horse"), pair("öga", "eye"), pair("café", "café"), pair("'t", "\"x\"")},
            {{0, "teckenkodningen Windows-1252 valdes"},
             {4, "frågan: \"’\" blev \"'\""},
             {4, "svaret: \"“\" blev"}}},
        import_case{
            "csv_control_byte_glyphs",
            "CSV: the glyphs of control bytes (\u25D9 is byte 10, a line end in a list file)",
            "\xE2\x97\x99"
            "a,\xE2\x99\xAA"
            "b\n",
            lf::format::csv,
            {pair("?a", "?b")},
            {{1, "frågan: \"\xE2\x97\x99\" blev \"?\""},
             {1, "svaret: \"\xE2\x99\xAA\" blev \"?\""}}},
        import_case{"csv_utf8_mark_cell_over_two_lines",
                    "CSV in UTF-8 with a byte-order mark; a cell over two lines",
                    "\xEF\xBB\xBF\"tv\xC3\xA5\nrader\",two\r\nett,one\r\n",
                    lf::format::csv,
                    {pair("två rader", "two"), pair("ett", "one")},
                    {{1, "frågan: en radbrytning blev ett mellanslag"}}},
        import_case{"csv_empty_texts_skipped",
                    "CSV: empty questions and answers are skipped at their lines",
                    "a,b\n,x\ny,\n  ,  \"\"\nc,d\n",
                    lf::format::csv,
                    {pair("a", "b"), pair("c", "d")},
                    {{2, "ingen fråga"}, {3, "inget svar"}, {0, "en tom rad"}}},
        import_case{"csv_missing_letters_long_text_bad_counters",
                    "CSV: a letter code page 437 lacks, a long text, bad counters",
                    "\xC5\x81\xC3\xB3"
                    "d\xC5\xBA,city\nlong,"
                    "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\nx,y,7,3\nz,w,-1,4\n",
                    lf::format::csv,
                    {pair("?ód?", "city"),
                     pair("long", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"),
                     pair("x", "y"), pair("z", "w")},
                    {{1, "frågan: \"Ł\" blev \"?\", \"ź\" blev \"?\""},
                     {2, "svaret har 52 tecken"},
                     {3, "fel 7 och försök 3 går inte som räknare"},
                     {4, "fel -1 och försök 4"}}},
        import_case{"tsv_export_settings_tags_quoted",
                    "TSV from a flashcard export: settings lines, tags column, quoted cell",
                    "#separator:tab\n#html:false\n#tags column:3\nhund\tdog\tdjur\n"
                    "\"a\tb\"\t\"x \"\"y\"\"\"\tord\n",
                    lf::format::tsv,
                    {pair("hund", "dog"), pair("a b", "x \"y\"")},
                    {{1, "3 inställningsrader"}, {5, "frågan: en tab blev ett mellanslag"}}},
        import_case{"tsv_unquoted",
                    "TSV from a flashcard site that quotes nothing",
                    "\"cool\" i sl\xC3\xA4ng\tcool\nsay \"hi\"\ts\xC3\xA4g hej\n",
                    lf::format::tsv,
                    {pair("\"cool\" i släng", "cool"), pair("say \"hi\"", "säg hej")},
                    {{0, "citattecken lästes som vanliga tecken"}}},
        import_case{"tsv_utf16",
                    "TSV in UTF-16 with a byte-order mark (a spreadsheet's Unicode text)",
                    std::string("\xFF\xFE"
                                "h\0\xE4\0s\0t\0\t\0h\0o\0r\0s\0e\0\r\0\n\0",
                                26),
                    lf::format::tsv,
                    {pair("häst", "horse")}},
        import_case{"export_separator_and_other_columns",
                    "A flashcard export: the header names the separator, and columns that are "
                    "no fields (type, deck, tags) are passed over",
                    "#separator:Semicolon\n#html:false\n#notetype column:1\n#deck column:2\n"
                    "#tags column:5\nBasic;Tyska;Hund;hund;djur\nBasic;Tyska;<b>Katze</b>;katt;\n",
                    lf::format::tsv,
                    {pair("Hund", "hund"), pair("<b>Katze</b>", "katt")},
                    {{1, "5 inställningsrader"}}},
        import_case{"export_separator_by_name_and_as_itself",
                    "A flashcard export with a pipe, as named and as the character itself",
                    "#separator:Pipe\n#guid column:1\nx1|a, b|c\n",
                    lf::format::csv,
                    {pair("a, b", "c")},
                    {{1, "2 inställningsrader"}}},
        import_case{
            "export_html_made_text",
            "A flashcard export in HTML: entities, <br> and <div> as a blank, other tags and "
            "sounds gone, the answer after the front's copy, a picture skips its pair; one "
            "notice for all the fields",
            "#separator:tab\n#html:true\nsom&nbsp;vanligt<br>ord\tas &quot;usual&quot;"
            "&#x27;s [sound:a.mp3]\n<div>K&auml;se</div><div><b>fett</b></div>\t"
            "\"K&auml;se <hr id=\"\"answer\"\"> ost\"\n\"<img src=\"\"x.jpg\"\">\"\tbild\n",
            lf::format::tsv,
            {pair("som vanligt ord", "as \"usual\"'s"), pair("Käse fett", "ost")},
            {{1, "2 inställningsrader"},
             {0, "5 fält var HTML och blev text"},
             {5, "frågan är en bild och ingen text, paret hoppades över"},
             {0, "2 texter hade hårda eller flera mellanslag"}}},
        import_case{"csv_cell_plainly_html",
                    "A CSV cell that is plainly HTML is made text; a lone & or < is no HTML",
                    "Tom &amp; Jerry,Tom<br>och Jerry\nR&D,a < b\n",
                    lf::format::csv,
                    {pair("Tom & Jerry", "Tom och Jerry"), pair("R&D", "a < b")},
                    {{0, "2 fält var HTML"}}},
        import_case{"unicode_spaces_become_plain",
                    "Non-breaking and other Unicode spaces become blanks, runs of blanks one",
                    "god\xC2\xA0morgon,good\xE2\x80\x89morning\nett  tv\xC3\xA5,one   two\n",
                    lf::format::csv,
                    {pair("god morgon", "good morning"), pair("ett två", "one two")},
                    {{0, "4 texter hade hårda eller flera mellanslag"}}},
        import_case{
            "csv_semicolon_over_unquoted_commas",
            "A Swedish spreadsheet's unquoted comma inside a cell: the semicolon in most "
            "lines wins over more commas",
            "hund;dog, hound\nkatt;cat, puss, kitty\nhus;house\n",
            lf::format::csv,
            {pair("hund", "dog, hound"), pair("katt", "cat, puss, kitty"), pair("hus", "house")}},
        import_case{
            "csv_sep_line_then_header",
            "A spreadsheet's sep=; line, then a header of language names",
            "sep=;\r\nPolska;Svenska\r\npies;hund\r\n",
            lf::format::csv,
            {pair("pies", "hund")},
            {{1, "raden sep=; anger avgränsaren"}, {2, "rubrikrad \"Polska\" / \"Svenska\""}}},
        import_case{"tsv_header_of_words",
                    "A TSV's header of words for question and answer",
                    "Word\tMeaning\nbook\tbok\n",
                    lf::format::tsv,
                    {pair("book", "bok")},
                    {{1, "rubrikrad \"Word\" / \"Meaning\""}}},
        import_case{"utf16_header",
                    "UTF-16 (a spreadsheet's Unicode text) with a header",
                    std::string("\xFF\xFE"
                                "F\0r\0\xE5\0g\0a\0\t\0S\0v\0a\0r\0\n\0a\0\t\0b\0\n\0",
                                32),
                    lf::format::tsv,
                    {pair("a", "b")},
                    {{1, "rubrikrad \"Fråga\" / \"Svar\""}}},
        import_case{"header_option_no",
                    "--no-header keeps a first row of column names as a pair",
                    "Glosa;Betydelse\nord;word\n",
                    lf::format::csv,
                    {pair("Glosa", "Betydelse"), pair("ord", "word")},
                    {},
                    {},
                    {.header = false}},
        import_case{"header_option_yes",
                    "--header skips a first row that looks like a pair",
                    "Kapitel 1;Kapitel 2\nord;word\n",
                    lf::format::csv,
                    {pair("ord", "word")},
                    {{1, "rubrikrad \"Kapitel 1\" / \"Kapitel 2\", hoppades över"}},
                    {},
                    {.header = true}},
        import_case{"dos_code_page",
                    "A CSV in a DOS code page: å ä ö as letters, not Windows-1252's marks",
                    "h\x84st;horse\r\nk\x94ttbulle;meatball\r\n\x86ngb\x86t;steamer\r\n"
                    "Andr\x82;Andrew\r\n",
                    lf::format::csv,
                    {pair("häst", "horse"), pair("köttbulle", "meatball"),
                     pair("ångbåt", "steamer"), pair("André", "Andrew")},
                    {{0, "teckenkodningen DOS-kodsida 437 valdes"}}},
        import_case{"dos_code_page_850",
                    "Code page 850's letters where 437 draws boxes",
                    "S\xC6o Paulo;s\xB5o\r\nh\x84r;here\r\n",
                    lf::format::csv,
                    {pair("S?o Paulo", "s?o"), pair("här", "here")},
                    {{0, "teckenkodningen DOS-kodsida 850 valdes"},
                     {1, "frågan: \"ã\" blev \"?\""},
                     {1, "svaret: \"Á\" blev \"?\""}}},
        import_case{"encoding_option",
                    "--encoding decides over the guess",
                    "h\x84st;horse\r\n",
                    lf::format::csv,
                    {pair("h\"st", "horse")},
                    {{1, "frågan: \"„\" blev \"\"\""}},
                    {},
                    {.encoding = lf::text_encoding::windows_1252}},
        import_case{"csv_columns_option",
                    "--columns chooses a CSV's columns; no counters then",
                    "1;hund;dog;2;5\n",
                    lf::format::csv,
                    {pair("dog", "1")},
                    {},
                    {},
                    {.columns = lf::kvtml_columns{3, 1}}},
        import_case{"kvtml_lessons_first_two_languages",
                    "KVTML: two lessons in order, three languages, the first two",
                    kvtml_two_lessons_three_languages,
                    lf::format::kvtml,
                    {pair("häst", "horse"), pair("katt", "cat"), pair("hund", "dog", 2, 5)},
                    {{14, "inget svar"}}},
        import_case{"kvtml_first_and_third_languages",
                    "KVTML: the first and third languages",
                    kvtml_two_lessons_three_languages,
                    lf::format::kvtml,
                    {pair("häst", "Pferd"), pair("katt", "Katze"), pair("hund", "Hund"),
                     pair("fisk", "Fisch")},
                    {},
                    {1, 3}}),
    case_name<import_case>);

// Like import_case, but for input that must give an error instead of pairs. It is filled by
// position too, with the message before the optional settings.
struct refusal_case {
  const char* name;
  const char* what;
  std::string bytes;
  lf::format format;
  // Any part of the error will do, unlike a notice's fragment, which must stand at the beginning.
  const char* message;
  lf::kvtml_columns columns = {};
  lf::delimited_options options = {};
};

// googletest finds this overload through the argument's namespace, so it has to stay in the same
// namespace as refusal_case. Without it a failure would print the struct's bytes.
void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.name; }

class list_formats_refusal : public ::testing::TestWithParam<refusal_case> {};

// A refusal is all or nothing. In the case of the quote that never closes, the row "a,b" before it
// is in order, and still no pair may come back along with the error.
TEST_P(list_formats_refusal, says_why_and_gives_no_pairs) {
  const refusal_case& c = GetParam();
  // checked_pairs is not called here: the refusal has to come from the reader itself.
  const lf::read_result r = read(c.bytes, c.format, c.columns, c.options);
  EXPECT_NE(std::string::npos, r.error.find(c.message)) << c.what << ": " << r.error;
  EXPECT_TRUE(r.pairs.empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    cases, list_formats_refusal,
    ::testing::Values(
        refusal_case{"csv_quote_never_closes", "CSV: a quote that never closes",
                     "a,b\nc,\"d\ne,f\n", lf::format::csv, "rad 2: citattecknen går inte ihop"},
        refusal_case{"csv_letter_after_quote", "CSV: a letter after a closing quote",
                     "a,b\n\"c\"x,d\n", lf::format::csv, "rad 2: citattecknen går inte ihop"},
        refusal_case{"csv_byte_outside_chosen_encoding",
                     "CSV: a byte Windows-1252 lacks, with --encoding windows-1252",
                     "a,\x81\n",
                     lf::format::csv,
                     "går inte att läsa med den kodning --encoding anger",
                     {},
                     {.encoding = lf::text_encoding::windows_1252}},
        refusal_case{"csv_too_large", "CSV: larger than any word list",
                     std::string(lf::max_input_bytes + 1, 'a'), lf::format::csv, "större än 16 MB"},
        refusal_case{"csv_too_many_rows", "CSV: more rows than fifty lists",
                     [] {
                       std::string s;
                       // The loop counts from 0 up to and including the limit, which makes one row
                       // too many: with 200 pairs to a list, 50 * 200 = 10000 rows are allowed and
                       // 10001 are written.
                       for (int i = 0; i <= 50 * verozi::max_pairs; ++i) s += "a,b\n";
                       return s;
                     }(),
                     lf::format::csv, "mer än 10000 rader"},
        refusal_case{"kvtml_broken_xml", "KVTML: broken XML",
                     "<kvtml version=\"2.0\">\n<entries>\n</kvtml>\n", lf::format::kvtml,
                     "rad 3: ingen giltig XML"},
        refusal_case{"kvtml_other_xml", "KVTML: another kind of XML", "<html></html>",
                     lf::format::kvtml, "inget kvtml-element"},
        refusal_case{"kvtml_version_to_come", "KVTML of a version to come",
                     "<kvtml version=\"3.0\"></kvtml>", lf::format::kvtml, "KVTML 3.0 läses inte"},
        refusal_case{"kvtml_language_missing",
                     "KVTML: a language the file lacks",
                     kvtml_two_lessons_three_languages,
                     lf::format::kvtml,
                     "filen har 3 språk; --columns 1,4 pekar utanför",
                     {1, 4}}),
    case_name<refusal_case>);

// A plain TEST may share its name with the parameterized suite above, because that one runs under
// the prefix given at its instantiation, as cases/list_formats_import.
TEST(list_formats_import, capitals_are_stored_as_versaler_would_type_them) {
  const auto r = lf::read_delimited("b\xC3\xA4r,caf\xC3\xA9 \xC3\xA0 la\n", lf::format::csv);
  const auto as_typed = lf::checked_pairs(r.pairs, lf::in_capitals, true);
  // Code page 437 has É but no À, so à is left small while the letters around it become capitals.
  EXPECT_EQ(std::vector{pair("BÄR", "CAFÉ à LA")}, as_typed.pairs);
  // The à that has no capital does not make the answer count as one in lower case; otherwise this
  // would be 1.
  EXPECT_EQ(0u, as_typed.lower_case_answers);
  const auto as_is = lf::checked_pairs(r.pairs, lf::in_capitals, false);
  EXPECT_EQ(std::vector{pair("bär", "café à la")}, as_is.pairs);
  // Counts answers and not letters or questions: the question "bär" is in lower case as well, and
  // the number is still 1.
  EXPECT_EQ(1u, as_is.lower_case_answers);
}

// --- the command line ------------------------------------------------------

class list_formats_command : public test_support::in_own_folder {
 protected:
  // Runs the command line in this process, without a program name first in args. Both streams are
  // emptied beforehand, so what a test finds in out_ and err_ comes from the latest run only. In
  // these tests the status is 0 for done, 1 for a file that could not be read, used or written,
  // and 2 for wrong arguments.
  int run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return lf::run_conversion(args, out_, err_);
  }
  // Binary mode keeps CR LF and odd bytes as the test spells them on every platform. The stream is
  // a temporary that closes at the end of the statement, so the file is complete before run()
  // reads it. A file already there is replaced.
  static void write(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // Reads the bytes unchanged. A file that cannot be opened gives an empty string and no failure,
  // so comparing with an expected text also shows that the file exists, as long as that text is
  // not empty.
  static std::string contents(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Reads a list file back with the program's own parser. It checks the status with EXPECT because
  // googletest's ASSERT macros return without a value and cannot stand in a function that returns
  // one. After a bad status the test goes on with whatever pairs came back.
  static std::vector<question_pair> list_in(const char* name) {
    const auto r = verozi::list_file::parse(contents(name));
    EXPECT_EQ(verozi::list_file::read_status::ok, r.status) << name;
    return r.pairs;
  }
  // Shared by all runs in one test; run() empties them each time, so text needed from an earlier
  // run must be looked at before the next.
  std::ostringstream out_, err_;
};

// The pairs are numbered so that a lost, doubled or swapped pair at the border between the lists
// would show: q200 has to end the first list and q201 to begin the second.
TEST_F(list_formats_command, splits_250_pairs_into_lists_of_200_and_says_so) {
  std::string csv;
  std::vector<question_pair> pairs;
  for (int i = 1; i <= 250; ++i) {
    csv += "q" + std::to_string(i) + ",a" + std::to_string(i) + "\n";
    pairs.push_back(pair(("q" + std::to_string(i)).c_str(), ("a" + std::to_string(i)).c_str()));
  }
  write("ord.csv", csv);
  ASSERT_EQ(0, run({"--import", "ord.csv"})) << err_.str();
  // The first part keeps the plain name, ord.csv giving ord.txt, and the numbering starts at 2
  // with the next.
  EXPECT_EQ(std::vector(pairs.begin(), pairs.begin() + 200), list_in("ord.txt"));
  EXPECT_EQ(std::vector(pairs.begin() + 200, pairs.end()), list_in("ord-2.txt"));
  EXPECT_NE(std::string::npos,
            out_.str().find("Skrev ord.txt (200 par) och ord-2.txt (50 par): en lista rymmer högst "
                            "200 par."))
      << out_.str();
}

// The order of steps matters: the refused run must leave "old" in ord.txt, and only then does the
// run with --force replace it.
TEST_F(list_formats_command, writes_over_no_file_without_force) {
  write("ord.csv", "hund,dog\n");
  // Here to show that --force touches no more than it needs: one pair fills one list, so ord-2.txt
  // must still hold "old" at the end.
  write("ord-2.txt", "old");
  write("ord.txt", "old");
  EXPECT_EQ(1, run({"--import", "ord.csv"}));
  EXPECT_NE(std::string::npos, err_.str().find("ord.txt finns redan")) << err_.str();
  EXPECT_EQ("old", contents("ord.txt"));
  EXPECT_EQ(0, run({"--import", "ord.csv", "--force"})) << err_.str();
  EXPECT_EQ(std::vector{pair("hund", "dog")}, list_in("ord.txt"));
  EXPECT_EQ("old", contents("ord-2.txt"));

  // Neither over the file being read, not even with --force.
  write("lista.txt", "hund\tdog\n");
  // --force allows an existing target to be replaced, but here the target is the source, and
  // writing it would destroy the only copy of the words.
  EXPECT_EQ(1, run({"--import", "lista.txt", "--to", "lista.txt", "--force"}));
  EXPECT_NE(std::string::npos, err_.str().find("är filen som läses")) << err_.str();
  EXPECT_EQ("hund\tdog\n", contents("lista.txt"));

  // Export follows the same rule as import. ord.csv has been there since the first step, so
  // without --force the run is refused and the file keeps its text.
  EXPECT_EQ(1, run({"--export", "ord.txt", "ord.csv"}));
  EXPECT_EQ("hund,dog\n", contents("ord.csv"));
}

// Tells the two kinds of refusal apart: 2 when the arguments make no sense, 1 when they do but a
// file does not serve. Several cases with status 2 name an a.txt that is never written, so the
// arguments have to be judged before any file is opened.
TEST_F(list_formats_command, refuses_wrong_arguments_and_files_with_a_message) {
  write("a.csv", "x,y\n");
  write("a.kvtml", "<kvtml version=\"2.0\"/>");
  // A header and one row of empty cells: readable as CSV, yet nothing is left to make a list of.
  write("tom.csv", "Fråga,Svar\n,\n");
  write("lista.txt", "\"a\",\"b\",0\r\n");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"--import"}, 2, "--import saknar sitt värde"},
      {{"--import", "a.csv", "--export", "a.txt", "b.csv"}, 2, "antingen --import eller --export"},
      {{"--import", "a.csv", "--format", "ods"}, 2, "--format tar csv, tsv eller kvtml"},
      {{"--import", "a.csv", "--columns", "1,1"}, 2, "--columns vill ha två olika"},
      {{"--import", "a.csv", "--columns", "1,101"}, 2, "--columns vill ha två olika"},
      {{"--import", "a.csv", "--header", "--no-header"}, 2, "--header och --no-header går inte"},
      {{"--import", "a.csv", "--encoding", "ebcdic"}, 2, "--encoding tar utf-8"},
      {{"--import", "a.csv", "--separator", "x"}, 2, "--separator tar"},
      {{"--import", "a.kvtml", "--no-header"}, 2, "gäller CSV och TSV"},
      {{"--export", "a.txt", "b.csv", "--encoding", "cp850"}, 2, "hör till --import"},
      {{"--export", "lista.txt", "ut.tsv", "--separator", ";"}, 2, "--separator gäller CSV"},
      {{"--import", "a.csv", "--bogus"}, 2, "okänt argument '--bogus'"},
      {{"--import", "saknas.csv"}, 1, "kan inte läsa saknas.csv"},
      {{"--import", "tom.csv"}, 1, "tom.csv har inga par"},
      {{"--export", "lista.txt", "ut.csv"}, 1, "lista.txt: felaktiga data på rad 1"},
      {{"--export", "a.txt", "ut.ods"}, 2, "namnet säger inte vilket format"},
  };
  // All cases run in the same folder one after another, so a refusal that left a file behind could
  // change the outcome of those after it.
  for (const auto& c : cases) {
    EXPECT_EQ(c.status, run(c.args)) << c.message;
    EXPECT_NE(std::string::npos, err_.str().find(c.message)) << c.message << ": " << err_.str();
  }
  // tom.txt is the name that importing tom.csv would have given, and ut.csv the target of the
  // export that failed. Neither may be left, not even empty.
  EXPECT_FALSE(fs::exists("tom.txt"));
  EXPECT_FALSE(fs::exists("ut.csv"));
}

// Each format is written and read back by the program's own two halves, with no options to help
// the import: it has to recognise the header, the separator and the counters by itself.
TEST_F(list_formats_command, a_list_exported_and_imported_back_is_the_same) {
  // Texts picked to get in the way of the formats: a comma, a semicolon and double quotes, a
  // letter outside ASCII, and a question beginning with "#", as the settings lines of flashcard
  // exports do. 32767 is the largest number a signed 16-bit counter holds.
  const std::vector<question_pair> list = {
      pair("hund", "dog", 2, 5), pair("ja, visst; s\xC3\xA4kert", "say \"hi\"", 0, 1),
      pair("\xC3\x85SNA", "donkey"), pair("#1", "first", 32767, 32767)};
  ASSERT_TRUE(verozi::list_file::create_new_file("lista.txt", verozi::list_file::format(list)));
  // What is to come back through TSV, which is written without counters: the same texts in the
  // same order with both counters at 0.
  std::vector<question_pair> without_counters = list;
  for (auto& p : without_counters) p.error_count = p.try_count = 0;
  const struct {
    const char* file;
    bool counters;
  } formats[] = {{"ut.csv", true}, {"ut.kvtml", true}, {"ut.tsv", false}};
  for (const auto& f : formats) {
    ASSERT_EQ(0, run({"--export", "lista.txt", f.file})) << f.file << ": " << err_.str();
    // Named after the whole file, such as tillbaka-ut.csv.txt. Left to itself the import would
    // replace the extension, so ut.csv, ut.kvtml and ut.tsv would all aim at ut.txt and the second
    // would be refused.
    const std::string back = std::string("tillbaka-") + f.file + ".txt";
    ASSERT_EQ(0, run({"--import", f.file, "--to", back})) << f.file << ": " << err_.str();
    EXPECT_EQ(f.counters ? list : without_counters, list_in(back.c_str())) << f.file;
  }
}

// The opposite of an import, where letters outside code page 437 become "?". Going through that
// code page on the way out would lose them here too.
TEST_F(list_formats_command, an_export_gives_back_what_a_utf8_list_file_holds) {
  // Ł, ź and ’ are not in code page 437; the list file keeps them as read.
  write("lista.txt",
        "\xEF\xBB\xBF\"\xC5\x81\xC3\xB3"
        "d\xC5\xBA\",\"don\xE2\x80\x99t\",1,2\r\n");
  ASSERT_EQ(0, run({"--export", "lista.txt", "ut.csv"})) << err_.str();
  // The literal is broken before the d because a hex escape takes in every hex digit after it. The
  // counters are part of the search, so it also shows that 1 and 2 stayed with their pair.
  EXPECT_NE(std::string::npos, contents("ut.csv").find("\"\xC5\x81\xC3\xB3"
                                                       "d\xC5\xBA\",\"don\xE2\x80\x99t\",1,2"))
      << contents("ut.csv");
}

// --- files other programs wrote (tests/verozi/fixtures/lists, origins in its README)

struct fixture_case {
  const char* name;
  const char* file;
  // Added after --import and the file's name. Left empty, the import runs on its own guesses.
  std::vector<std::string> options;
  // With any other status than 0 the test stops after the report, and pair_count and first_pairs
  // are not looked at.
  int status;
  // Pairs in the list that was written, after skipped rows and --lesson, and so not the number of
  // rows in the file.
  std::size_t pair_count;
  std::vector<question_pair> first_pairs;  // the list's first pairs, in order
  std::vector<const char*> report;         // lines or parts of lines of the report
};

void PrintTo(const fixture_case& c, std::ostream* os) { *os << c.name; }

// The command fixture is a googletest fixture already, so only the parameter interface is added.
// TestWithParam would bring in a second ::testing::Test base.
class list_formats_fixture : public list_formats_command,
                             public ::testing::WithParamInterface<fixture_case> {};

// As the README says: verozi --import FILE, and nothing more unless the case says.
TEST_P(list_formats_fixture, imports_as_the_readme_says) {
  const fixture_case& c = GetParam();
  const fs::path from = fs::path(SOURCE_DIR) / "tests/verozi/fixtures/lists" / c.file;
  // Works on a copy, so the fixture in the source tree is not written beside, and the run gets a
  // bare file name like those the report's expected parts begin with.
  fs::copy_file(from, c.file);
  std::vector<std::string> args = {"--import", c.file};
  args.insert(args.end(), c.options.begin(), c.options.end());
  ASSERT_EQ(c.status, run(args)) << out_.str() << err_.str();
  // Both streams are searched as one text, because a refused import can still give its report: the
  // case with pictures expects the count of skipped pairs as well as the reason why no list was
  // made.
  const std::string said = out_.str() + err_.str();
  for (const char* part : c.report)
    EXPECT_NE(std::string::npos, said.find(part)) << "no '" << part << "' in\n" << said;
  // A refused import leaves no list to read, so the checks on pairs would only add noise.
  if (c.status != 0) return;
  // Repeats the program's rule for names. Replacing the extension turns swedish-excel.csv into
  // swedish-excel.txt, but a .txt file would then be its own target, so notes-deck-columns.txt
  // gives notes-deck-columns-lista.txt instead.
  const std::string list_name = fs::path(c.file).extension() == ".txt"
                                    ? fs::path(c.file).stem().string() + "-lista.txt"
                                    : fs::path(c.file).replace_extension(".txt").string();
  const auto list = list_in(list_name.c_str());
  EXPECT_EQ(c.pair_count, list.size());
  // Has to stop the test when the list is too short, as the range taken below would otherwise run
  // past its end.
  ASSERT_GE(list.size(), c.first_pairs.size());
  EXPECT_EQ(
      c.first_pairs,
      std::vector(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(c.first_pairs.size())));
}

INSTANTIATE_TEST_SUITE_P(
    files, list_formats_fixture,
    ::testing::Values(
        fixture_case{"notes_with_deck_and_type_columns",
                     "notes-deck-columns.txt",
                     {},
                     0,
                     20,
                     {pair("Májovci tvo?ili v", "v 2 polovin? 19.století"),
                      pair("V jejich ?ele stál", "Jan Neruda")},
                     {"notes-deck-columns.txt: export från kortprogram, UTF-8, tab",
                      "rad 1: 5 inställningsrader",
                      "Första paret (rad 6): \"Májovci tvo?ili v\" = \"v 2 polovin? 19.století\"",
                      "Lektioner (en av dem importeras med --lesson NAMN):\n"
                      "  \"Literatura - Test kartičky.\": 20 par\n",
                      "Skrev notes-deck-columns-lista.txt (20 par)."}},
        fixture_case{"notes_one_deck_chosen",
                     "notes-deck-columns.txt",
                     {"--lesson", "Literatura - Test kartičky."},
                     0,
                     20,
                     {pair("Májovci tvo?ili v", "v 2 polovin? 19.století")},
                     {"Lektionen \"Literatura - Test kartičky.\": 20 av filens 20 par."}},
        fixture_case{"cards_in_plain_text_html",
                     "cards-plain-text.txt",
                     {},
                     0,
                     24,
                     {pair("Májovci tvo?ili v", "v 2 polovin? 19.století")},
                     {"export från kortprogram, UTF-8, tab", "21 fält var HTML och blev text",
                      "rad 103: frågan är en bild och ingen text, paret hoppades över",
                      "24 par lästes, 1 hoppades över."}},
        fixture_case{"notes_whose_fronts_are_pictures",
                     "notes-images.txt",
                     {},
                     1,
                     0,
                     {},
                     {"10 fält var HTML och blev text",
                      "rad 5: frågan är en bild och ingen text, paret hoppades över",
                      "0 par lästes, 7 hoppades över.", "har inga par att göra en lista av"}},
        fixture_case{
            "swedish_spreadsheet",
            "swedish-excel.csv",
            {},
            0,
            5,
            {pair("pies", "hund"), pair("kot", "katt, kisse"), pair("dzie? dobry", "god dag")},
            {"swedish-excel.csv: CSV, UTF-8, semikolon", "rad 1: raden sep=; anger",
             "rad 2: rubrikrad \"Polska\" / \"Svenska\", hoppades över",
             "Första paret (rad 3): \"pies\" = \"hund\""}},
        fixture_case{"swedish_spreadsheet_header_kept",
                     "swedish-excel.csv",
                     {"--no-header"},
                     0,
                     6,
                     {pair("Polska", "Svenska")},
                     {"Första paret (rad 2): \"Polska\" = \"Svenska\""}},
        fixture_case{"dos_code_page",
                     "dos-cp850.csv",
                     {},
                     0,
                     7,
                     {pair("häst", "horse"), pair("öga", "eye"), pair("köttbulle", "meatball"),
                      pair("ångbåt", "steamship")},
                     {"dos-cp850.csv: CSV, DOS-kodsida 437, semikolon",
                      "rad 1: rubrikrad \"Glosa\" / \"Betydelse\""}},
        fixture_case{"dos_code_page_chosen",
                     "dos-cp850.csv",
                     {"--encoding", "cp850"},
                     0,
                     7,
                     {pair("häst", "horse")},
                     {"CSV, DOS-kodsida 850, semikolon"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(list_formats_command, a_deck_column_makes_lessons_and_lesson_takes_one) {
  // The first deck comes back after the second, so its pairs are not neighbours in the file. This
  // shows that a lesson is gathered by name and not by runs of equal rows.
  write("lek.txt",
        "#separator:tab\n#deck column:1\nTyska::Kapitel 1\tHund\thund\nTyska::Kapitel 2\tKatze\t"
        "katt\nTyska::Kapitel 1\tHaus\thus\n");
  ASSERT_EQ(0, run({"--import", "lek.txt"})) << err_.str();
  // Each deck is listed once with all its pairs counted: 2 for the one that appears on two
  // separate lines.
  EXPECT_NE(std::string::npos,
            out_.str().find("  \"Tyska::Kapitel 1\": 2 par\n  \"Tyska::Kapitel 2\": 1 par\n"))
      << out_.str();
  // Without --lesson the pairs keep the file's order and are not sorted by deck. The extra
  // parentheses are for the macro: the preprocessor does not see braces as grouping and would
  // split its arguments at the commas between the pairs.
  EXPECT_EQ((std::vector{pair("Hund", "hund"), pair("Katze", "katt"), pair("Haus", "hus")}),
            list_in("lek-lista.txt"));
  // --to is needed here, since the run before made lek-lista.txt and writing over it would be
  // refused.
  ASSERT_EQ(0, run({"--import", "lek.txt", "--lesson", "Tyska::Kapitel 1", "--to", "ett.txt"}))
      << err_.str();
  EXPECT_EQ((std::vector{pair("Hund", "hund"), pair("Haus", "hus")}), list_in("ett.txt"));
}

// Compares the whole file byte by byte, as a spreadsheet depends on all of it: the byte-order
// mark, the header, the separator and the CR LF line ends.
TEST_F(list_formats_command, exports_with_semicolons_for_a_swedish_spreadsheet) {
  // One text holds the usual separator and another the chosen one, so quoting has to keep both
  // whole whichever of them divides the cells.
  const std::vector<question_pair> list = {pair("hund", "dog, hound", 2, 5),
                                           pair("1,5", "one; a half")};
  ASSERT_TRUE(verozi::list_file::create_new_file("lista.txt", verozi::list_file::format(list)));
  ASSERT_EQ(0, run({"--export", "lista.txt", "ut.csv", "--separator", ";"})) << err_.str();
  // The mark stands in a literal of its own because the F of "Fråga" is a hex digit and would be
  // read into the escape. Texts are quoted and counters are not; a pair never tried is written
  // with 0;0.
  EXPECT_EQ(
      "\xEF\xBB\xBF"
      "Fråga;Svar;Fel;Försök\r\n\"hund\";\"dog, hound\";2;5\r\n\"1,5\";\"one; a half\";0;0\r\n",
      contents("ut.csv"));
  EXPECT_NE(std::string::npos, out_.str().find("(CSV med semikolon, med räknare)")) << out_.str();
  // The import is not told about the semicolon. It has to find it although the first row's answer
  // also holds a comma, and it has to pass over the header, or the list would have one pair too
  // many.
  ASSERT_EQ(0, run({"--import", "ut.csv", "--to", "tillbaka.txt"})) << err_.str();
  EXPECT_EQ(list, list_in("tillbaka.txt"));
}

}  // namespace
