// A list handed to verozi as it starts (the page's shared links) shows what
// "Hämta" of the same file shows: the same screens after loading and after
// each failure's message, the same list view, and nothing read from or
// written to the folder on the way.
#include "handed_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "console/host.h"
#include "headless/headless_host.h"
#include "in_own_folder.h"
#include "main_screen.h"

namespace {

namespace fs = std::filesystem;
using verozi::handed_list;

// Names in capitals, as "Hämta" types them with the capitals on that verozi
// starts with; a handed name is shown as it was handed.
// After the load: the screen, the screen after Enter (a failure's message
// goes), and the list view.
constexpr const char* after_load = "snapshot loaded Enter snapshot main F8 snapshot view";

std::vector<std::pair<std::string, std::string>> run(const std::string& script,
                                                     const std::optional<handed_list>& handed) {
  console::headless::headless_options o;
  o.script = script;
  console::headless::headless_host host(o);
  console::console con(host);
  std::string report;
  try {
    verozi::run_verozi(con, report, handed);
  } catch (const console::script_finished&) {
  }
  return host.snapshots();
}

std::vector<std::string> folder_names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct handed_case {
  const char* what;
  handed_list::kind kind;
  const char* name;        // UTF-8
  const char* bytes;       // the list handed
  const char* typed;       // what is typed after "Hämta"
  const char* file_bytes;  // the file "Hämta" finds, nullptr for none
  const char* message;     // row 25 once loaded, "" for none
};

class handed_list_start : public test_support::in_own_folder,
                          public ::testing::WithParamInterface<handed_case> {};

TEST_P(handed_list_start, shows_what_loading_the_file_shows) {
  const handed_case& c = GetParam();
  // "Hämta" in a folder of its own, the handed list where nothing is.
  fs::create_directory("hamta");
  fs::create_directory("handed");
  if (c.file_bytes)
    std::ofstream(fs::path("hamta") / fs::u8path(c.typed), std::ios::binary) << c.file_bytes;
  fs::current_path("hamta");
  const auto by_name = run(std::string("F2 Enter \"") + c.typed + "\" Enter " + after_load, {});
  fs::current_path("../handed");
  const auto handed = run(after_load, handed_list{c.kind, c.name, c.bytes});
  fs::current_path("..");

  ASSERT_EQ(by_name.size(), handed.size()) << c.what;
  for (std::size_t i = 0; i < handed.size(); ++i)
    EXPECT_EQ(by_name[i], handed[i]) << c.what << ": " << handed[i].first;
  const std::string& loaded = handed.front().second;
  EXPECT_NE(std::string::npos, loaded.find(c.message)) << c.what << "\n" << loaded;
  EXPECT_TRUE(folder_names("handed").empty()) << c.what;
}

constexpr const char* two_pairs = "\"hund\",\"dog\",1,2\r\n\"katt\",\"cat\",0,2\r\n";
constexpr const char* utf8_pair = "\"hår\",\"hair\",0,0\n";
constexpr const char* no_list = "\"hund\",\"dog\",x\r\n";

INSTANTIATE_TEST_SUITE_P(
    cases, handed_list_start,
    ::testing::Values(
        handed_case{"a list is loaded under its name", handed_list::kind::list, "DJUR.TXT",
                    two_pairs, "DJUR.TXT", two_pairs, "Fil: DJUR.TXT"},
        handed_case{"a name with Swedish letters and a UTF-8 list", handed_list::kind::list,
                    "GLOSOR-ÅÄÖ.TXT", utf8_pair, "GLOSOR-ÅÄÖ.TXT", utf8_pair,
                    "Fil: GLOSOR-ÅÄÖ.TXT"},
        handed_case{"an empty list loads nothing and no name", handed_list::kind::list, "TOM.TXT",
                    "", "TOM.TXT", "", "Antal:    0"},
        handed_case{"a file that holds no list", handed_list::kind::list, "TRASIG.TXT", no_list,
                    "TRASIG.TXT", no_list, "Felaktiga data i fil! Tryck Enter."},
        handed_case{"a damaged carrier is a file that holds no list", handed_list::kind::damaged,
                    "", "", "TRASIG.TXT", no_list, "Felaktiga data i fil! Tryck Enter."},
        handed_case{"a name with a folder in it is damaged", handed_list::kind::list, "../DJUR.TXT",
                    two_pairs, "TRASIG.TXT", no_list, "Felaktiga data i fil! Tryck Enter."},
        handed_case{"a name longer than Spara takes is damaged", handed_list::kind::list,
                    "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij.txt", two_pairs,
                    "TRASIG.TXT", no_list, "Felaktiga data i fil! Tryck Enter."},
        handed_case{"a list that could not be fetched is a file that is not there",
                    handed_list::kind::missing, "SAKNAS.TXT", "", "SAKNAS.TXT", nullptr,
                    "Kan inte hämta filen! Tryck Enter."}),
    [](const auto& info) { return test_support::case_name(info.param.what); });

TEST(plain_list_name, takes_file_names_only) {
  for (const char* name : {"a.txt", "glosor åäö.txt", "x", ".x", "a..b"})
    EXPECT_TRUE(verozi::is_plain_list_name(name)) << name;
  for (const char* name : {"", ".", "..", "a/b", "/a", "a\\b", " a", "a ", "a\tb", "a\x7f",
                           "\xe2\x82\xac.txt", "\xff"})
    EXPECT_FALSE(verozi::is_plain_list_name(name)) << name;
}

}  // namespace
