// The lessons of an imported file: which pairs each lesson holds (nested
// lessons, an entry named by two lessons, entries in none), what the report
// lists, and --lesson importing one of them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "conversion.h"
#include "in_own_folder.h"
#include "lessons.h"
#include "list_file.h"
#include "list_formats.h"
#include "question_pairs.h"

namespace {

namespace lf = verozi::list_formats;
using test_pairs::pair;

// "katt" is in two lessons, "fisk" in none; "Inne" lies inside "Första".
const std::string kvtml_lessons = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0">
  <identifiers>
    <identifier id="0"><name>Svenska</name></identifier>
    <identifier id="1"><name>Engelska</name></identifier>
  </identifiers>
  <entries>
    <entry id="0"><translation id="0"><text>hund</text></translation><translation id="1"><text>dog</text></translation></entry>
    <entry id="1"><translation id="0"><text>katt</text></translation><translation id="1"><text>cat</text></translation></entry>
    <entry id="2"><translation id="0"><text>häst</text></translation><translation id="1"><text>horse</text></translation></entry>
    <entry id="3"><translation id="0"><text>fisk</text></translation><translation id="1"><text>fish</text></translation></entry>
  </entries>
  <lessons>
    <container><name>Andra</name><entry id="2"/><entry id="1"/></container>
    <container><name>Första</name><entry id="1"/><container><name>Inne</name><entry id="0"/></container></container>
  </lessons>
</kvtml>
)";

// Questions alone identify the pairs, since no two in kvtml_lessons are the same; their order is
// part of what the tests compare.
std::vector<std::string> questions(const lf::read_result& r) {
  std::vector<std::string> out;
  for (const auto& p : r.pairs) out.push_back(p.question);
  return out;
}

// A lesson inside another is named by the path to it, joined with a slash, and its pairs count in
// both: Första has 2, its own katt and hund from Inne. The pairs follow the lessons: häst and katt
// from Andra in the order it names them, then hund, as katt is already placed, and last fisk,
// which is in no lesson.
TEST(list_lessons, kvtml_lessons_are_named_and_counted_in_the_order_of_the_file) {
  const lf::read_result r = lf::read_kvtml(kvtml_lessons, {});
  ASSERT_EQ("", r.error);
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"Andra", 2}, {"Första", 2}, {"Första/Inne", 1}};
  std::vector<std::pair<std::string, std::size_t>> lessons;
  for (const auto& l : r.lessons) lessons.emplace_back(l.name, l.pairs);
  EXPECT_EQ(expected, lessons);
  EXPECT_EQ((std::vector<std::string>{"häst", "katt", "hund", "fisk"}), questions(r));
}

TEST(list_lessons, a_lesson_keeps_its_own_pairs_and_those_of_the_lessons_inside_it) {
  const struct {
    const char* lesson;
    std::vector<std::string> questions;
  } cases[] = {
      {"Andra", {"häst", "katt"}},
      {"Första", {"katt", "hund"}},
      {"Första/Inne", {"hund"}},
  };
  // keep_only_lesson changes the result in place, so each case reads the file again.
  for (const auto& c : cases) {
    lf::read_result r = lf::read_kvtml(kvtml_lessons, {});
    ASSERT_TRUE(lf::keep_only_lesson(r, c.lesson)) << c.lesson;
    EXPECT_EQ(c.questions, questions(r)) << c.lesson;
    // Only the chosen lesson stays listed, even when pairs it keeps are also in others, as katt is
    // in Andra and hund in Första/Inne.
    ASSERT_EQ(1u, r.lessons.size()) << c.lesson;
    EXPECT_EQ(c.lesson, r.lessons[0].name);
  }
  lf::read_result r = lf::read_kvtml(kvtml_lessons, {});
  EXPECT_FALSE(lf::keep_only_lesson(r, "Inne")) << "a lesson inside another is named by both";
  EXPECT_EQ(4u, r.pairs.size()) << "a lesson not found changes nothing";
}

// Two containers named Djur with one pair each give a single lesson of 2, so a name given to
// --lesson can mean only one lesson.
TEST(list_lessons, lessons_of_one_name_are_one_lesson) {
  const lf::read_result r = lf::read_kvtml(R"(<kvtml version="2.0"><entries>
<entry id="0"><translation id="0"><text>hund</text></translation><translation id="1"><text>dog</text></translation></entry>
<entry id="1"><translation id="0"><text>katt</text></translation><translation id="1"><text>cat</text></translation></entry>
</entries><lessons><container><name>Djur</name><entry id="0"/></container>
<container><name>Djur</name><entry id="1"/></container></lessons></kvtml>)",
                                           {});
  ASSERT_EQ(1u, r.lessons.size());
  EXPECT_EQ("Djur", r.lessons[0].name);
  EXPECT_EQ(2u, r.lessons[0].pairs);
}

// The counts live in r.lessons, and a pair's lessons are indexes into it: three filings give two
// lessons, Djur at 0 and Mat at 1. The second filing under Djur adds neither to the count nor to
// the indexes.
TEST(list_lessons, filing_a_pair_twice_under_one_lesson_counts_it_once) {
  lf::read_result r;
  lf::lesson_filing filing(r);
  lf::found_pair p;
  filing.file(p, "Djur");
  filing.file(p, "Djur");
  filing.file(p, "Mat");
  ASSERT_EQ(2u, r.lessons.size());
  EXPECT_EQ(1u, r.lessons[0].pairs);
  EXPECT_EQ((std::vector<std::size_t>{0, 1}), p.lessons);
}

class list_lessons_command : public test_support::in_own_folder {
 protected:
  // Empties both streams first, so that said and err_ show what the latest command wrote and
  // nothing from a command before it.
  int run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return lf::run_conversion(args, out_, err_);
  }
  static void write(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // Reads a written list back with the program's own parser. A status other than ok is reported
  // with the file's name but doesn't end the test.
  static std::vector<verozi::question_pair> list_in(const char* name) {
    std::ifstream in(name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto r = verozi::list_file::parse(bytes);
    EXPECT_EQ(verozi::list_file::read_status::ok, r.status) << name;
    return r.pairs;
  }
  bool said(const std::string& text) const { return out_.str().find(text) != std::string::npos; }
  std::ostringstream out_, err_;
};

// The lesson counts and the line for no lesson add up to 6 for 4 pairs, because katt and hund are
// each in two lessons; fisk is the one without. When --to is left out, the list takes its name
// from the imported file: glosor.txt.
TEST_F(list_lessons_command, the_report_lists_the_lessons_and_lesson_imports_one) {
  write("glosor.kvtml", kvtml_lessons);
  ASSERT_EQ(0, run({"--import", "glosor.kvtml"})) << err_.str();
  EXPECT_TRUE(
      said("Lektioner (en av dem importeras med --lesson NAMN):\n"
           "  \"Andra\": 2 par\n"
           "  \"Första\": 2 par\n"
           "  \"Första/Inne\": 1 par\n"
           "  utan lektion: 1 par\n"))
      << out_.str();
  EXPECT_EQ(4u, list_in("glosor.txt").size());

  // --to keeps this list apart from glosor.txt, which the first import has already written.
  ASSERT_EQ(0, run({"--import", "glosor.kvtml", "--lesson", "Första", "--to", "forsta.txt"}))
      << err_.str();
  EXPECT_TRUE(said("Lektionen \"Första\": 2 av filens 4 par.\n")) << out_.str();
  EXPECT_FALSE(said("Lektioner (")) << out_.str();
  EXPECT_EQ((std::vector{pair("katt", "cat"), pair("hund", "dog")}), list_in("forsta.txt"));
}

TEST_F(list_lessons_command, a_lesson_the_file_lacks_is_refused_with_the_lessons_it_has) {
  write("glosor.kvtml", kvtml_lessons);
  write("glosor.csv", "hund,dog\n");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"--import", "glosor.kvtml", "--lesson", "Inne"},
       1,
       "glosor.kvtml har ingen lektion som heter \"Inne\"; dess lektioner: \"Andra\", "
       "\"Första\", \"Första/Inne\""},
      {{"--import", "glosor.csv", "--lesson", "Djur"}, 1, "glosor.csv har inga lektioner"},
      {{"--export", "glosor.txt", "ut.csv", "--lesson", "Djur"}, 2, "hör till --import"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.status, run(c.args)) << c.message;
    EXPECT_NE(std::string::npos, err_.str().find(c.message)) << c.message << ": " << err_.str();
  }
  // Both imports would have written this name; the stream is false because there is no such file
  // to open.
  EXPECT_FALSE(std::ifstream("glosor.txt")) << "a refused import writes nothing";
}

}  // namespace
