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

struct expected_notice {
  std::size_t line;
  const char* fragment;
};

struct import_case {
  const char* what;
  std::string bytes;
  lf::format format;
  std::vector<question_pair> pairs;
  std::vector<expected_notice> notices = {};
  lf::kvtml_columns columns = {};
};

lf::read_result read(const std::string& bytes, lf::format f, lf::kvtml_columns columns = {}) {
  return f == lf::format::kvtml ? lf::read_kvtml(bytes, columns) : lf::read_delimited(bytes, f);
}

std::string all_notices(const std::vector<lf::notice>& notices) {
  std::string out;
  for (const auto& n : notices) out += "rad " + std::to_string(n.line) + ": " + n.text + "\n";
  return out;
}

class list_formats_import : public ::testing::TestWithParam<import_case> {};

TEST_P(list_formats_import, reads_pairs_and_says_what_it_changed) {
  const import_case& c = GetParam();
  const lf::read_result r = read(c.bytes, c.format, c.columns);
  ASSERT_EQ("", r.error) << c.what;
  const lf::checked_list list = lf::checked_pairs(r.pairs, lf::in_capitals, false);
  EXPECT_EQ(c.pairs, list.pairs) << c.what;
  std::vector<lf::notice> notices = r.notices;
  notices.insert(notices.end(), list.notices.begin(), list.notices.end());
  const std::string said = all_notices(notices);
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

INSTANTIATE_TEST_SUITE_P(
    cases, list_formats_import,
    ::testing::Values(
        import_case{
            "CSV: quotes, doubled quotes, a comma inside, CR LF",
            "\"ja, visst\",\"yes, sure\"\r\n\"s\xC3\xA4g \"\"hej\"\"\", \"say \"\"hi\"\"\"\r\n",
            lf::format::csv,
            {pair("ja, visst", "yes, sure"), pair("säg \"hej\"", "say \"hi\"")}},
        import_case{"CSV from a Swedish spreadsheet: semicolons, a header, counters",
                    "Fr\xC3\xA5ga;Svar;Fel;F\xC3\xB6rs\xC3\xB6k\r\nhund;dog;2;5\r\n\"1,5\";"
                    "\"en och en halv\";0;1\r\n",
                    lf::format::csv,
                    {pair("hund", "dog", 2, 5), pair("1,5", "en och en halv", 0, 1)},
                    {{1, "rubrikrad"}}},
        import_case{"CSV: a header of language names, empty rows at the end",
                    "Svenska,Engelska\nbok,book\n,\n,\n",
                    lf::format::csv,
                    {pair("bok", "book")},
                    {{1, "rubrikrad"}, {0, "2 tomma rader hoppades över (rad 3, 4)"}}},
        import_case{"CSV: a header known by the counters below it",
                    "Ord,Betydelse,Antal fel,Antal g\xC3\xA5nger\nbok,book,1,3\n",
                    lf::format::csv,
                    {pair("bok", "book", 1, 3)},
                    {{1, "rubrikrad"}}},
        import_case{
            "CSV in Windows-1252 from an older spreadsheet",
            "h\xE4st;horse\r\n\xF6ga;eye\r\ncaf\xE9;caf\xE9\r\n\x92t;\x93x\x94\r\n",
            lf::format::csv,
            {pair("häst", "horse"), pair("öga", "eye"), pair("café", "café"), pair("'t", "\"x\"")},
            {{4, "frågan: \"’\" blev \"'\""}, {4, "svaret: \"“\" blev"}}},
        import_case{
            "CSV: the glyphs of control bytes (\u25D9 is byte 10, a line end in a list file)",
            "\xE2\x97\x99"
            "a,\xE2\x99\xAA"
            "b\n",
            lf::format::csv,
            {pair("?a", "?b")},
            {{1, "frågan: \"\xE2\x97\x99\" blev \"?\""},
             {1, "svaret: \"\xE2\x99\xAA\" blev \"?\""}}},
        import_case{"CSV in UTF-8 with a byte-order mark; a cell over two lines",
                    "\xEF\xBB\xBF\"tv\xC3\xA5\nrader\",two\r\nett,one\r\n",
                    lf::format::csv,
                    {pair("två rader", "two"), pair("ett", "one")},
                    {{1, "frågan: en radbrytning blev ett mellanslag"}}},
        import_case{"CSV: empty questions and answers are skipped at their lines",
                    "a,b\n,x\ny,\n  ,  \"\"\nc,d\n",
                    lf::format::csv,
                    {pair("a", "b"), pair("c", "d")},
                    {{2, "ingen fråga"}, {3, "inget svar"}, {0, "en tom rad"}}},
        import_case{"CSV: a letter code page 437 lacks, a long text, bad counters",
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
        import_case{"TSV from a flashcard export: settings lines, tags column, quoted cell",
                    "#separator:tab\n#html:false\n#tags column:3\nhund\tdog\tdjur\n"
                    "\"a\tb\"\t\"x \"\"y\"\"\"\tord\n",
                    lf::format::tsv,
                    {pair("hund", "dog"), pair("a b", "x \"y\"")},
                    {{1, "3 inställningsrader"}, {5, "frågan: en tab blev ett mellanslag"}}},
        import_case{"TSV from a flashcard site that quotes nothing",
                    "\"cool\" i sl\xC3\xA4ng\tcool\nsay \"hi\"\ts\xC3\xA4g hej\n",
                    lf::format::tsv,
                    {pair("\"cool\" i släng", "cool"), pair("say \"hi\"", "säg hej")},
                    {{0, "citattecken lästes som vanliga tecken"}}},
        import_case{"TSV in UTF-16 with a byte-order mark (a spreadsheet's Unicode text)",
                    std::string("\xFF\xFE"
                                "h\0\xE4\0s\0t\0\t\0h\0o\0r\0s\0e\0\r\0\n\0",
                                26),
                    lf::format::tsv,
                    {pair("häst", "horse")}},
        import_case{"KVTML: two lessons in order, three languages, the first two",
                    kvtml_two_lessons_three_languages,
                    lf::format::kvtml,
                    {pair("häst", "horse"), pair("katt", "cat"), pair("hund", "dog", 2, 5)},
                    {{14, "inget svar"}}},
        import_case{"KVTML: the first and third languages",
                    kvtml_two_lessons_three_languages,
                    lf::format::kvtml,
                    {pair("häst", "Pferd"), pair("katt", "Katze"), pair("hund", "Hund"),
                     pair("fisk", "Fisch")},
                    {},
                    {1, 3}}),
    [](const auto& info) { return std::to_string(info.index); });

struct refusal_case {
  const char* what;
  std::string bytes;
  lf::format format;
  const char* message;
  lf::kvtml_columns columns = {};
};

class list_formats_refusal : public ::testing::TestWithParam<refusal_case> {};

TEST_P(list_formats_refusal, says_why_and_gives_no_pairs) {
  const refusal_case& c = GetParam();
  const lf::read_result r = read(c.bytes, c.format, c.columns);
  EXPECT_NE(std::string::npos, r.error.find(c.message)) << c.what << ": " << r.error;
  EXPECT_TRUE(r.pairs.empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    cases, list_formats_refusal,
    ::testing::Values(refusal_case{"CSV: a quote that never closes", "a,b\nc,\"d\ne,f\n",
                                   lf::format::csv, "rad 2: citattecknen går inte ihop"},
                      refusal_case{"CSV: a letter after a closing quote", "a,b\n\"c\"x,d\n",
                                   lf::format::csv, "rad 2: citattecknen går inte ihop"},
                      refusal_case{"CSV: a byte no encoding of ours has", "a,\x81\n",
                                   lf::format::csv, "varken UTF-8, UTF-16 eller Windows-1252"},
                      refusal_case{"CSV: larger than any word list",
                                   std::string(lf::max_input_bytes + 1, 'a'), lf::format::csv,
                                   "större än 16 MB"},
                      refusal_case{"CSV: more rows than fifty lists",
                                   [] {
                                     std::string s;
                                     for (int i = 0; i <= 50 * verozi::max_pairs; ++i) s += "a,b\n";
                                     return s;
                                   }(),
                                   lf::format::csv, "mer än 10000 rader"},
                      refusal_case{"KVTML: broken XML",
                                   "<kvtml version=\"2.0\">\n<entries>\n</kvtml>\n",
                                   lf::format::kvtml, "rad 3: ingen giltig XML"},
                      refusal_case{"KVTML: another kind of XML", "<html></html>", lf::format::kvtml,
                                   "inget kvtml-element"},
                      refusal_case{"KVTML 1", "<kvtml version=\"1.0\"></kvtml>", lf::format::kvtml,
                                   "KVTML 1.0 läses inte"},
                      refusal_case{"KVTML: a language the file lacks",
                                   kvtml_two_lessons_three_languages,
                                   lf::format::kvtml,
                                   "filen har 3 språk; --columns 1,4 pekar utanför",
                                   {1, 4}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(list_formats_import, capitals_are_stored_as_versaler_would_type_them) {
  const auto r = lf::read_delimited("b\xC3\xA4r,caf\xC3\xA9 \xC3\xA0 la\n", lf::format::csv);
  const auto as_typed = lf::checked_pairs(r.pairs, lf::in_capitals, true);
  EXPECT_EQ(std::vector{pair("BÄR", "CAFÉ à LA")}, as_typed.pairs);
  EXPECT_EQ(0u, as_typed.lower_case_answers);
  const auto as_is = lf::checked_pairs(r.pairs, lf::in_capitals, false);
  EXPECT_EQ(std::vector{pair("bär", "café à la")}, as_is.pairs);
  EXPECT_EQ(1u, as_is.lower_case_answers);
}

// --- the command line ------------------------------------------------------

class list_formats_command : public test_support::in_own_folder {
 protected:
  int run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return lf::run_conversion(args, out_, err_);
  }
  static void write(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string contents(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::vector<question_pair> list_in(const char* name) {
    const auto r = verozi::list_file::parse(contents(name));
    EXPECT_EQ(verozi::list_file::read_status::ok, r.status) << name;
    return r.pairs;
  }
  std::ostringstream out_, err_;
};

TEST_F(list_formats_command, splits_250_pairs_into_lists_of_200_and_says_so) {
  std::string csv;
  std::vector<question_pair> pairs;
  for (int i = 1; i <= 250; ++i) {
    csv += "q" + std::to_string(i) + ",a" + std::to_string(i) + "\n";
    pairs.push_back(pair(("q" + std::to_string(i)).c_str(), ("a" + std::to_string(i)).c_str()));
  }
  write("ord.csv", csv);
  ASSERT_EQ(0, run({"--import", "ord.csv"})) << err_.str();
  EXPECT_EQ(std::vector(pairs.begin(), pairs.begin() + 200), list_in("ord.txt"));
  EXPECT_EQ(std::vector(pairs.begin() + 200, pairs.end()), list_in("ord-2.txt"));
  EXPECT_NE(std::string::npos,
            out_.str().find("Skrev ord.txt (200 par) och ord-2.txt (50 par): en lista rymmer högst "
                            "200 par."))
      << out_.str();
}

TEST_F(list_formats_command, writes_over_no_file_without_force) {
  write("ord.csv", "hund,dog\n");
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
  EXPECT_EQ(1, run({"--import", "lista.txt", "--force"}));
  EXPECT_NE(std::string::npos, err_.str().find("är filen som läses")) << err_.str();
  EXPECT_EQ("hund\tdog\n", contents("lista.txt"));

  EXPECT_EQ(1, run({"--export", "ord.txt", "ord.csv"}));
  EXPECT_EQ("hund,dog\n", contents("ord.csv"));
}

TEST_F(list_formats_command, refuses_wrong_arguments_and_files_with_a_message) {
  write("a.csv", "x,y\n");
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
      {{"--import", "a.csv", "--columns", "1,3"}, 2, "--columns väljer språk i KVTML"},
      {{"--import", "a.csv", "--bogus"}, 2, "okänt argument '--bogus'"},
      {{"--import", "saknas.csv"}, 1, "kan inte läsa saknas.csv"},
      {{"--import", "tom.csv"}, 1, "tom.csv har inga par"},
      {{"--export", "lista.txt", "ut.csv"}, 1, "lista.txt: felaktiga data på rad 1"},
      {{"--export", "a.txt", "ut.ods"}, 2, "namnet säger inte vilket format"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.status, run(c.args)) << c.message;
    EXPECT_NE(std::string::npos, err_.str().find(c.message)) << c.message << ": " << err_.str();
  }
  EXPECT_FALSE(fs::exists("tom.txt"));
  EXPECT_FALSE(fs::exists("ut.csv"));
}

TEST_F(list_formats_command, a_list_exported_and_imported_back_is_the_same) {
  const std::vector<question_pair> list = {
      pair("hund", "dog", 2, 5), pair("ja, visst; s\xC3\xA4kert", "say \"hi\"", 0, 1),
      pair("\xC3\x85SNA", "donkey"), pair("#1", "first", 32767, 32767)};
  ASSERT_TRUE(verozi::list_file::create_new_file("lista.txt", verozi::list_file::format(list)));
  std::vector<question_pair> without_counters = list;
  for (auto& p : without_counters) p.error_count = p.try_count = 0;
  const struct {
    const char* file;
    bool counters;
  } formats[] = {{"ut.csv", true}, {"ut.kvtml", true}, {"ut.tsv", false}};
  for (const auto& f : formats) {
    ASSERT_EQ(0, run({"--export", "lista.txt", f.file})) << f.file << ": " << err_.str();
    const std::string back = std::string("tillbaka-") + f.file + ".txt";
    ASSERT_EQ(0, run({"--import", f.file, "--to", back})) << f.file << ": " << err_.str();
    EXPECT_EQ(f.counters ? list : without_counters, list_in(back.c_str())) << f.file;
  }
}

TEST_F(list_formats_command, an_export_gives_back_what_a_utf8_list_file_holds) {
  // Ł, ź and ’ are not in code page 437; the list file keeps them as read.
  write("lista.txt",
        "\xEF\xBB\xBF\"\xC5\x81\xC3\xB3"
        "d\xC5\xBA\",\"don\xE2\x80\x99t\",1,2\r\n");
  ASSERT_EQ(0, run({"--export", "lista.txt", "ut.csv"})) << err_.str();
  EXPECT_NE(std::string::npos, contents("ut.csv").find("\"\xC5\x81\xC3\xB3"
                                                       "d\xC5\xBA\",\"don\xE2\x80\x99t\",1,2"))
      << contents("ut.csv");
}

}  // namespace
