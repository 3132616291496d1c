// The words beside the picture: what each step of the listing says, and a
// whole game's narration as the headless host keeps it.
#include "narration.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game.h"
#include "main_scenario.h"
#include "numra_run.h"

using namespace numra;
using numra_test::numra_run;

namespace {

// One state and the sentence it must give. The line alone does not settle the words, because the
// bubble tells how the processor came to that line, so each case names both.
struct line_case {
  const char* name;
  int line;
  int bubble;
  const char* text;
};

// What ctest shows of a case: its name, not its bytes.
void PrintTo(const line_case& c, std::ostream* os) { *os << c.name; }

class line_narration_test : public ::testing::TestWithParam<line_case> {};

// No start-up is run here: the program line and the bubble are set directly, and the sentence is
// asked for without drawing a frame.
TEST_P(line_narration_test, says_what_the_line_does_with_the_bubble_standing) {
  numra_run r;
  r.s.program_line = static_cast<std::int16_t>(GetParam().line);
  r.s.bubble_shape = static_cast<std::int16_t>(GetParam().bubble);
  EXPECT_EQ(line_narration(r.s), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    steps, line_narration_test,
    ::testing::Values(
        line_case{"random", 1, 1,
                  "Rad 1: X = INT(RND * 1000) – datorn ska hitta på ett hemligt tal X"},
        line_case{"input", 5, 0, "Rad 5: INPUT G – processorn väntar på din gissning"},
        line_case{"count", 6, 0, "Rad 6: N = N + 1 – antalet försök N ska öka med ett"},
        line_case{"smaller_yes", 8, 10,
                  "Rad 8: PRINT – ja, G var mindre: \"MITT TAL ÄR STÖRRE\" ska skrivas ut"},
        line_case{"smaller_no", 8, 12, "Rad 8: PRINT – svaret var nej, så raden hoppas över"},
        line_case{"elseif_read", 9, 12,
                  "Rad 9: ELSEIF G > X THEN – är din gissning G större än talet X?"},
        line_case{"elseif_after_print", 9, 0,
                  "Rad 9: ELSEIF G > X THEN – svaret var ja, så resten av IF hoppas över"},
        line_case{"larger_no", 10, 12, "Rad 10: PRINT – svaret var nej, så raden hoppas över"},
        line_case{"else_right", 11, 12,
                  "Rad 11: ELSE – G var varken mindre eller större: G är lika med X!"},
        line_case{"else_after_print", 11, 0,
                  "Rad 11: ELSE – svaret var ja, så resten av IF hoppas över"},
        line_case{"to_end_if", 10, 17, "Rad 10: PRINT – letar efter END IF, hoppar över raden"},
        line_case{"end_if_found", 13, 17,
                  "Rad 13: END IF – här är END IF, som processorn letade efter"},
        line_case{"back_to_label", 2, 16, "Rad 2: PRINT – letar efter GISSNING, hoppar över raden"},
        line_case{"label_found", 4, 16,
                  "Rad 4: GISSNING: – här är GISSNING, som processorn letade efter"},
        line_case{"to_done", 14, 15,
                  "Rad 14: GOTO GISSNING – letar efter KLART, hoppar över raden"},
        line_case{"done_found", 15, 15,
                  "Rad 15: KLART: – här är KLART, som processorn letade efter"},
        line_case{"count_printed", 17, 0,
                  "Rad 16: PRINT ...; N – nu ska antalet försök N skrivas ut"},
        line_case{"last_word", 18, 0,
                  "Rad 16: PRINT ...; \"FÖRSÖK\" – sist skrivs ordet FÖRSÖK ut"}),
    [](const ::testing::TestParamInfo<line_case>& info) { return std::string(info.param.name); });

TEST(narration, every_line_with_every_bubble_fits_one_line_of_80) {
  numra_run r;
  // All 18 lines are paired with all 18 listed bubbles, 324 states, including pairs that a game
  // may not reach, so the limit does not depend on how the game is played.
  for (int line = 1; line <= 18; ++line)
    for (int bubble : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
      r.s.program_line = static_cast<std::int16_t>(line);
      r.s.bubble_shape = static_cast<std::int16_t>(bubble);
      const std::string text = line_narration(r.s);
      // Searching backwards from position 0 can only match at the very start, so this asks whether
      // the text begins with "Rad ".
      EXPECT_EQ(text.rfind("Rad ", 0), 0u) << line << " " << bubble;
      // The length is asked of narration_length and not of size(), because in UTF-8 a letter such
      // as Ö takes two bytes and the dash three.
      EXPECT_LE(narration_length(text), narration_width) << text;
    }
}

// The headless host's narration from `from` on, without the times.
std::vector<std::string> said(const numra_run& r) {
  // Takes the whole record from its first entry, in the order the host kept it.
  std::vector<std::string> texts;
  for (const auto& [t, text] : r.host.narration()) texts.push_back(text);
  return texts;
}

// True when `wanted` stand in `texts` in this order (others between them).
bool in_order(const std::vector<std::string>& texts, const std::vector<std::string>& wanted) {
  // Each search goes on from the last match and not from the beginning, so a text that was said
  // only before the previous wanted one does not count. An empty list of wanted texts is true.
  auto at = texts.begin();
  for (const auto& w : wanted) {
    at = std::find(at, texts.end(), w);
    if (at == texts.end()) return false;
  }
  return true;
}

// The secret follows from the start time, 9 × 3600 + 30 × 60 = 34200 seconds after midnight, so
// changing that time changes the number and with it the expected sentences. The script enters five
// lines but the game counts four tries: "1,2" is refused and asked for again, while "abc" is
// accepted as 0 and counted. The guesses 100, 300, 0 and 225 thus pass through below, above, below
// and right, and the program says 4 at the end.
TEST(narration, a_whole_game_says_every_step_in_order) {
  // Secret 225 at 09:30:00: below, a refused line, above, no number, right.
  numra_run r(
      "Enter wait 100 \"100\" Enter wait 100 \"1,2\" Enter wait 5 \"300\" Enter "
      "wait 100 \"abc\" Enter wait 200 \"225\" Enter",
      9 * 3600.0 + 30 * 60);
  r.started();
  run_scenario(r.s);
  const auto texts = said(r);
  // Only the listed sentences and their order are checked; others may stand between them. On
  // failure the whole narration is printed, because a plain false would not tell which sentence
  // was missing.
  EXPECT_TRUE(
      in_order(texts,
               {
                   "Rad 1: X = INT(RND * 1000) – datorn ska hitta på ett hemligt tal X",
                   "Slumpmaskinen snurrar: datorn drar ett tal mellan 0 och 999",
                   "Slumptalet blev 225: det är X, talet som du ska gissa",
                   "Processorn lägger X = 225 i minnet, i rutan X",
                   "Programmet skriver på bildskärmen: JAG HAR ETT TAL MELLAN 0 OCH 1000",
                   "Rad 5: INPUT G – processorn väntar på din gissning",
                   "Skriv din gissning, ett tal från 0 till 999, och tryck Enter",
                   "Din gissning G = 100 kommer ut på ett kort",
                   "Processorn lägger G = 100 i minnet, i rutan G",
                   "Processorn hämtar N i minnet för att öka det: N är 0",
                   "N blir 1 – så många gånger har du gissat nu",
                   "Processorn läser X i minnet: 225",
                   "Processorn läser G i minnet: 100",
                   "Är G < X? 100 < 225 – ja, alltså skrivs \"MITT TAL ÄR STÖRRE\"",
                   "Programmet skriver på bildskärmen: MITT TAL ÄR STÖRRE, FÖRSÖK IGEN",
                   "Rad 14: GOTO GISSNING – programmet ska hoppa tillbaka och låta dig gissa igen",
                   "Raden gick inte att läsa som ett tal: Redo from start",
                   "Din gissning G = 300 kommer ut på ett kort",
                   "Är G < X? 300 < 225 – nej, processorn går vidare till ELSEIF",
                   "Är G > X? 300 > 225 – ja, alltså skrivs \"MITT TAL ÄR MINDRE\"",
                   "Det var inget tal från 0 till 999, så G blir 0 och kommer ut på ett kort",
                   "Din gissning G = 225 kommer ut på ett kort",
                   "Är G > X? 225 > 225 – nej, alltså är G lika med X: rätt gissat!",
                   "Rad 12: GOTO KLART – programmet ska hoppa till raden KLART",
                   "Rad 15: KLART: – här är KLART, som processorn letade efter",
                   "Processorn hämtar N i minnet: 4 försök",
                   "Programmet skriver på bildskärmen: 4",
               }))
      << ::testing::PrintToString(texts);
  // Each line once when it changes, on a clock that only goes forward.
  const auto& lines = r.host.narration();
  // Only neighbours must differ: the same sentence may come back later, as in each new round of
  // guessing. Equal times are allowed, since two sentences can follow each other without the
  // virtual clock moving.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(narration_length(lines[i].second), narration_width) << lines[i].second;
    if (i > 0) {
      EXPECT_NE(lines[i].second, lines[i - 1].second);
      EXPECT_GE(lines[i].first, lines[i - 1].first);
    }
  }
}

// After both "0" and "abc" the guess is 0, so the number alone cannot tell them apart. The
// difference is carried by in_range, which the narration takes as a separate argument to choose
// between "G = 0" and the sentence about no number.
TEST(narration, a_guess_of_zero_is_told_apart_from_no_number) {
  numra_run r;
  r.s.guess = 0;
  EXPECT_EQ(guess_taken_narration(r.s, read_guess("0").in_range),
            "Din gissning G = 0 kommer ut på ett kort");
  // No number, an empty line, a negative number and numbers above 999 all count as out of range. A
  // fraction such as 9.9 is in range, as it is read as 9.
  for (const char* item : {"abc", "", "-7", "1000", "12345"})
    EXPECT_FALSE(read_guess(item).in_range) << item;
  EXPECT_TRUE(read_guess("9.9").in_range);
}

}  // namespace
