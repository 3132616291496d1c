// What F6 leaves in the state: pairs appended with counters 0, the list
// marked as changed whatever it was before, the typed pair lost on a cancel.
#include "entering.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "console/cp437.h"
#include "headless/headless_host.h"

namespace {

using console::cp;

// Plays key scripts into verozi::enter_pairs on a headless console and checks the state it leaves
// behind. A table row gives the changed flag to start with, the keys, and the number of pairs and
// the flag expected afterwards. The state starts with one pair at index 1, which must come out
// untouched in each case, so an added pair is looked for at index 2.
struct entry_case {
  const char* what;
  int unsaved_before;
  const char* script;
  int pairs_added;
  int unsaved_after;
};

class entering_state : public ::testing::TestWithParam<entry_case> {};

TEST_P(entering_state, appends_confirmed_pairs_only) {
  const entry_case& c = GetParam();
  console::headless::headless_options o;
  o.script = c.script;
  console::headless::headless_host host(o);
  console::console con(host);
  verozi::verozi_state s(con);
  s.pair_count = 1;
  s.question_list[1] = {"hund", "dog", 3, 4};
  s.unsaved_state = c.unsaved_before;
  try {
    verozi::enter_pairs(s);
  } catch (const console::script_finished&) {
    // The script ran out while the entry still wanted keys, so it did not return by itself.
    FAIL() << c.what << ": the entry did not end";
  }
  EXPECT_EQ(1 + c.pairs_added, s.pair_count) << c.what;
  EXPECT_EQ(c.unsaved_after, s.unsaved_state) << c.what;
  EXPECT_EQ((verozi::question_pair{"hund", "dog", 3, 4}), s.question_list[1]) << c.what;
  if (c.pairs_added > 0) {
    // Typed as "blå", also with blanks around it, the question is stored trimmed and in capitals;
    // cp gives the code page 437 bytes that the state holds.
    EXPECT_EQ((verozi::question_pair{cp("BLÅ"), "BLUE", 0, 0}), s.question_list[2]) << c.what;
    // 3 errors in 4 tries over the list: the new pair's zeros change nothing.
    EXPECT_EQ(75, s.error_percentage) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    cases, entering_state,
    ::testing::Values(
        entry_case{"after a drill (2) a new pair makes the list changed (1)", 2,
                   "\"blå\" Enter \"blue\" Enter \"n\" Esc", 1, 1},
        entry_case{"Esc at the change question adds the pair", 0,
                   "\"  blå \" Enter \"blue\" Enter Esc Esc", 1, 1},
        entry_case{"J drops the pair; the same pair typed again is added once", 0,
                   "\"blå\" Enter \"blue\" Enter \"j\" \"blå\" Enter \"blue\" Enter \"N\" Enter", 1,
                   1},
        entry_case{"Esc in the answer drops the question too", 2, "\"blå\" Enter \"blue\" Esc", 0,
                   2},
        entry_case{"blanks only in the question end the entry", 0, "\"   \" Enter", 0, 0}),
    test_support::name_from_what{});

}  // namespace
