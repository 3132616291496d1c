// KVTML as vocabulary trainers wrote it: real files (tests/verozi/fixtures/kvtml,
// their origin in the README there) in both versions, with their lessons,
// languages and counters; entries that share an id; and the limit of entries.
#include <gtest/gtest.h>

#include <fstream>

#include "conversion.h"
#include "list_formats.h"
#include "question_pairs.h"

namespace {

namespace lf = verozi::list_formats;
using test_pairs::pair;
using verozi::question_pair;

// SOURCE_DIR makes the path independent of the folder the tests run in, and binary mode hands the
// reader the file's bytes unchanged. A missing file fails by name here, but an empty string is
// still returned: ASSERT_TRUE can't stand in a function that returns a value.
std::string fixture(const char* name) {
  std::ifstream in(std::string(SOURCE_DIR) + "/tests/verozi/fixtures/kvtml/" + name,
                   std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::pair<std::string, std::size_t>> lessons_of(const lf::read_result& r) {
  std::vector<std::pair<std::string, std::size_t>> out;
  for (const auto& l : r.lessons) out.emplace_back(l.name, l.pairs);
  return out;
}

// One reading of one fixture. The columns count from 1, the asked language first and the answered
// one second: {3, 1} on the KVTML 1 sample asks in fr and expects answers in de. read_as is the
// whole description the reader must give.
struct file_case {
  const char* what;
  const char* file;
  lf::kvtml_columns columns;
  const char* read_as;
  std::vector<std::pair<std::string, std::size_t>> lessons;
  std::vector<question_pair> first_pairs;  // the list begins with these
  std::size_t pairs;                       // and holds so many
};

class list_kvtml_file : public ::testing::TestWithParam<file_case> {};

// Lessons and description come straight from the reader, but the pairs are compared after
// checked_pairs. Lesson counts need not add up to the number of pairs: those of
// parley-feature-test.kvtml make 17, while its list holds 15.
TEST_P(list_kvtml_file, reads_the_pairs_lessons_languages_and_counters) {
  const file_case& c = GetParam();
  const lf::read_result r = lf::read_kvtml(fixture(c.file), c.columns);
  ASSERT_EQ("", r.error) << c.what;
  EXPECT_EQ(c.read_as, r.what) << c.what;
  EXPECT_EQ(c.lessons, lessons_of(r)) << c.what;
  const lf::checked_list list = lf::checked_pairs(r.pairs, lf::in_capitals, false);
  // Stops the test if the list is shorter than the expected beginning; otherwise begin() plus that
  // size would run past the end below.
  ASSERT_GE(list.pairs.size(), c.first_pairs.size()) << c.what;
  // The parentheses matter: they build a vector of the pairs between the two iterators, whereas
  // braces would make a vector holding the two iterators themselves.
  EXPECT_EQ(c.first_pairs,
            std::vector(list.pairs.begin(),
                        list.pairs.begin() + static_cast<std::ptrdiff_t>(c.first_pairs.size())))
      << c.what;
  EXPECT_EQ(c.pairs, list.pairs.size()) << c.what;
}

// Shared by the four cases that read kvoctrain-sample-en.kvtml, since the choice of columns must
// not change the lessons. They hold 5 + 4 + 5 + 6 = 20, the same as the number of pairs.
const std::vector<std::pair<std::string, std::size_t>> kvoctrain_lessons = {
    {"Lesson 1", 5}, {"Lesson 2", 4}, {"Lesson 3", 5}, {"Lesson 4", 6}};

// The numbers after a question and its answer are the pair's counters. They belong to one
// direction between two columns: the entry with Klotz gives 1, 3 from de to en, 1, 1 from de to fr
// and 1, 11 from fr to de. Tests are named by position, because a test name can't hold the spaces
// and punctuation of what; a case put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    real_files, list_kvtml_file,
    ::testing::Values(
        file_case{"KVTML 1: the original asked, the first translation answered, lesson by lesson;"
                  " an element inside o or t (a conjugation) is not its text; b missing is 0",
                  "kvoctrain-sample-en.kvtml",
                  {1, 2},
                  "KVTML 1, frågor på de, svar på en",
                  kvoctrain_lessons,
                  {pair("verblüfft", "taken aback", 2, 9),
                   pair("behindern", "encumber", 1, 6),
                   pair("Verfall", "decline", 1, 7),
                   pair("Klotz", "chunk", 1, 3),
                   pair("mild", "balmy", 1, 4),
                   pair("schwerfällig, mühsam", "laboured", 1, 5),
                   pair("Knöchel", "knuckles", 0, 4),
                   pair("Kniebeugen", "genuflect", 0, 2),
                   pair("Gunst, Gefallen", "favour", 0, 4),
                   pair("Erbse", "pea", 1, 5),
                   pair("starrsinnig", "opinionated", 1, 5),
                   pair("niedlich, ordentlich", "neat", 0, 4),
                   pair("Unheil, Schaden", "mischief", 0, 2),
                   pair("gehen", "go"),
                   pair("gänzlich", "utterly", 6, 17),
                   pair("Talg", "tallow", 0, 4),
                   pair("Saft", "sap", 0, 4),
                   pair("bezwingen", "quell", 0, 1),
                   pair("stattlich", "handsome", 0, 4),
                   pair("gut", "good")},
                  20},
        file_case{"KVTML 1: the second translation answered, from its own counters",
                  "kvoctrain-sample-en.kvtml",
                  {1, 3},
                  "KVTML 1, frågor på de, svar på fr",
                  kvoctrain_lessons,
                  {pair("verblüfft", "ébahi", 1, 1), pair("behindern", "gêner", 1, 1),
                   pair("Verfall", "échéance", 1, 1), pair("Klotz", "bloc", 1, 1)},
                  20},
        file_case{"KVTML 1: a translation asked, the original answered, the other way's counters",
                  "kvoctrain-sample-en.kvtml",
                  {3, 1},
                  "KVTML 1, frågor på fr, svar på de",
                  kvoctrain_lessons,
                  {pair("ébahi", "verblüfft", 0, 1), pair("gêner", "behindern", 1, 1),
                   pair("échéance", "Verfall", 1, 1), pair("bloc", "Klotz", 1, 11)},
                  20},
        file_case{"KVTML 1: two translations keep no counters between them",
                  "kvoctrain-sample-en.kvtml",
                  {2, 3},
                  "KVTML 1, frågor på en, svar på fr",
                  kvoctrain_lessons,
                  {pair("taken aback", "ébahi"), pair("encumber", "gêner")},
                  20},
        file_case{"KVTML 2: lessons in order, empty ones not listed, entries without text skipped",
                  "parley-feature-test.kvtml",
                  {1, 2},
                  "KVTML 2.0, frågor på German, svar på English",
                  {{"Normal words", 3},
                   {"Pronunciation, Sound, Image", 1},
                   {"Articles", 5},
                   {"Adjectives", 2},
                   {"Synonyms", 4},
                   {"Verbs, Conjugations", 1},
                   {"LaTeX", 1}},
                  {pair("hallo", "hello"), pair("Tisch", "table"), pair("danke", "thanks"),
                   pair("Baum", "tree"), pair("der Tisch", "table")},
                  15},
        file_case{"KVTML 2 as Parley first wrote it: lesson elements naming entryids",
                  "parley-sample-en.kvtml",
                  {1, 2},
                  "KVTML 2.0, frågor på German, svar på English",
                  {{"Lesson 1", 1}, {"Lesson 3", 2}, {"Lesson 4", 2}},
                  {pair("verblüfft", "taken aback", 2, 9), pair("Erbse", "pea", 1, 5),
                   pair("starrsinnig", "opinionated", 1, 5), pair("gänzlich", "utterly", 6, 17),
                   pair("Talg", "tallow", 0, 4)},
                  5}),
    [](const auto& info) { return std::to_string(info.index); });

// Pairs come out lesson by lesson, not in file order. hund has m 1 and goes first, under Djur; nej
// has m 7, for which there is no desc, so its lesson is called lektion 7; ja without m and katt
// with m 0 are in no lesson and keep their order at the end. Tom has no entries and isn't listed.
// With no languages given, the description falls back to språk 1 and språk 2.
TEST(list_kvtml, kvtml1_lessons_by_numbers_no_desc_names_and_entries_in_none) {
  const lf::read_result r = lf::read_kvtml(R"(<kvtml>
 <lesson><desc no="1">Djur</desc><desc no="2">Tom</desc></lesson>
 <e><o>ja</o><t>yes</t></e>
 <e m="7"><o>nej</o><t c="3">no</t></e>
 <e m="1"><o>hund</o><t>dog</t></e>
 <e m="0"><o>katt</o><t>cat</t></e>
</kvtml>)",
                                           {});
  ASSERT_EQ("", r.error);
  EXPECT_EQ("KVTML 1, frågor på språk 1, svar på språk 2", r.what);
  EXPECT_EQ((std::vector<std::pair<std::string, std::size_t>>{{"Djur", 1}, {"lektion 7", 1}}),
            lessons_of(r));
  const auto list = lf::checked_pairs(r.pairs, lf::in_capitals, false);
  EXPECT_EQ((std::vector{pair("hund", "dog"), pair("nej", "no", 0, 3), pair("ja", "yes"),
                         pair("katt", "cat")}),
            list.pairs);
}

// An id isn't a unique key to the reader: the lesson naming id 0 once takes both hund and katt and
// counts 2, and the two entries with id 1, named by no lesson, follow at the end instead of one
// replacing the other.
TEST(list_kvtml, entries_that_share_an_id_are_all_kept) {
  const lf::read_result r = lf::read_kvtml(R"(<kvtml version="2.0"><entries>
<entry id="0"><translation id="0"><text>hund</text></translation><translation id="1"><text>dog</text></translation></entry>
<entry id="0"><translation id="0"><text>katt</text></translation><translation id="1"><text>cat</text></translation></entry>
<entry id="1"><translation id="0"><text>häst</text></translation><translation id="1"><text>horse</text></translation></entry>
<entry id="1"><translation id="0"><text>ko</text></translation><translation id="1"><text>cow</text></translation></entry>
</entries><lessons><container><name>Djur</name><entry id="0"/></container></lessons></kvtml>)",
                                           {});
  ASSERT_EQ("", r.error);
  const auto list = lf::checked_pairs(r.pairs, lf::in_capitals, false);
  EXPECT_EQ((std::vector{pair("hund", "dog"), pair("katt", "cat"), pair("häst", "horse"),
                         pair("ko", "cow")}),
            list.pairs);
  EXPECT_EQ((std::vector<std::pair<std::string, std::size_t>>{{"Djur", 2}}), lessons_of(r));
}

// Every entry of a shared id goes into every lesson naming it: a file of a
// thousand entries of one id named by 200 lessons would make 200,000 places
// in lessons (and a larger one billions); it is refused instead.
TEST(list_kvtml, an_id_shared_by_many_entries_in_many_lessons_refuses_the_file) {
  // The 1000 entries stay well under the limit of 10000 entries, so it is the limit on places in
  // lessons that refuses this file. At 1000 places a lesson, 160 lessons would reach 160000
  // exactly; 200 go past it.
  std::string s = "<kvtml version=\"2.0\"><entries>";
  for (int i = 0; i < 1000; ++i)
    s += "<entry id=\"0\"><translation id=\"0\"><text>q</text></translation><translation "
         "id=\"1\"><text>a</text></translation></entry>";
  s += "</entries><lessons>";
  // The names differ so that each container is a lesson of its own; lessons of one name become
  // one.
  for (int i = 0; i < 200; ++i)
    s += "<container><name>L" + std::to_string(i) + "</name><entry id=\"0\"/></container>";
  s += "</lessons></kvtml>";
  const lf::read_result r = lf::read_kvtml(s, {});
  EXPECT_EQ("filen sätter poster i lektioner mer än 160000 gånger; det är ingen ordlista", r.error);
  EXPECT_TRUE(r.pairs.empty());
}

// Both sides of the limit: 10000 entries are read and 10001 refused. Fifty lists of 200 pairs make
// that 10000. The message has the number written out, so a change to max_found_pairs needs a
// change here too.
TEST(list_kvtml, more_entries_than_fifty_lists_hold_refuse_the_file) {
  const auto kvtml2 = [](std::size_t n) {
    std::string s = "<kvtml version=\"2.0\"><entries>";
    for (std::size_t i = 0; i < n; ++i)
      s += "<entry id=\"" + std::to_string(i) +
           "\"><translation id=\"0\"><text>q</text></translation><translation "
           "id=\"1\"><text>a</text></translation></entry>";
    return s + "</entries></kvtml>";
  };
  const auto kvtml1 = [](std::size_t n) {
    std::string s = "<kvtml>";
    for (std::size_t i = 0; i < n; ++i) s += "<e><o>q</o><t>a</t></e>";
    return s + "</kvtml>";
  };
  // The unary plus turns each lambda into a plain function pointer. Two lambdas have two different
  // types, and the braced list needs its elements to have one.
  for (const auto& make : {+kvtml2, +kvtml1}) {
    const lf::read_result fits = lf::read_kvtml(make(lf::max_found_pairs), {});
    EXPECT_EQ("", fits.error);
    // All entries have the same question and answer, and the reader still gives each one its own
    // pair; the count is taken before checked_pairs.
    EXPECT_EQ(lf::max_found_pairs, fits.pairs.size());
    const lf::read_result refused = lf::read_kvtml(make(lf::max_found_pairs + 1), {});
    EXPECT_EQ("filen har mer än 10000 poster; dela upp den", refused.error);
    EXPECT_TRUE(refused.pairs.empty());
  }
}

}  // namespace
