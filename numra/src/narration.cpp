/*
 * Turns the state of the scene into one Swedish sentence for the step at hand. The functions only
 * read the state and return UTF-8 text, which the callers hand to console::narrate. Much of the
 * choice hangs on bubble_shape, so the moment of the call matters: a line or a cell is described
 * before its step changes the bubble, a comparison after its answer is in place. Lines and cells
 * outside the script's numbering are not given words of their own.
 */
#include "narration.h"

#include <array>
#include <string_view>

#include "console/cp437.h"

namespace numra {

namespace {

constexpr std::string_view dash = " – ";

// Lines read to carry them out, by program_line (17 and 18 are parts of 16).
constexpr std::array<std::string_view, 19> reading = {
    "",
    "Rad 1: X = INT(RND * 1000) – datorn ska hitta på ett hemligt tal X",
    "Rad 2: PRINT – en text ska skrivas ut på bildskärmen",
    "Rad 3: PRINT \"NUMRA\" – programmets namn skrivs ut",
    "Rad 4: GISSNING: – ett namn på raden, så att programmet kan hoppa hit",
    "Rad 5: INPUT G – processorn väntar på din gissning",
    "Rad 6: N = N + 1 – antalet försök N ska öka med ett",
    "Rad 7: IF G < X THEN – är din gissning G mindre än talet X?",
    "Rad 8: PRINT – ja, G var mindre: \"MITT TAL ÄR STÖRRE\" ska skrivas ut",
    "Rad 9: ELSEIF G > X THEN – är din gissning G större än talet X?",
    "Rad 10: PRINT – ja, G var större: \"MITT TAL ÄR MINDRE\" ska skrivas ut",
    "Rad 11: ELSE – G var varken mindre eller större: G är lika med X!",
    "Rad 12: GOTO KLART – programmet ska hoppa till raden KLART",
    "Rad 13: END IF – här slutar frågorna om G och X",
    "Rad 14: GOTO GISSNING – programmet ska hoppa tillbaka och låta dig gissa igen",
    "Rad 15: KLART: – ett namn på raden, så att programmet kan hoppa hit",
    "Rad 16: PRINT – texten, antalet försök och ordet FÖRSÖK ska skrivas ut",
    "Rad 16: PRINT ...; N – nu ska antalet försök N skrivas ut",
    "Rad 16: PRINT ...; \"FÖRSÖK\" – sist skrivs ordet FÖRSÖK ut",
};

// Short names of the lines, for the lines the figure only passes over.
constexpr std::array<std::string_view, 17> names = {
    "",
    "X = INT(RND * 1000)",
    "PRINT",
    "PRINT \"NUMRA\"",
    "GISSNING:",
    "INPUT G",
    "N = N + 1",
    "IF G < X THEN",
    "PRINT",
    "ELSEIF G > X THEN",
    "PRINT",
    "ELSE",
    "GOTO KLART",
    "END IF",
    "GOTO GISSNING",
    "KLART:",
    "PRINT",
};

std::string line_number(int line) { return "Rad " + std::to_string(line) + ": "; }

std::string name_of(int line) {
  return std::string(names.at(static_cast<std::size_t>(line < 16 ? line : 16)));
}

// The figure passes over lines looking for a label (bubble 15, 16) or the
// end of the IF (bubble 17); the line where it stops is said as found.
std::string searching(int line, int bubble) {
  // Callers pass only 15, 16 or 17; another bubble would be described as a search for END IF.
  const std::string_view goal = bubble == 15 ? "KLART" : bubble == 16 ? "GISSNING" : "END IF";
  const bool found =
      (bubble == 15 && line == 15) || (bubble == 16 && line == 4) || (bubble == 17 && line == 13);
  if (found)
    return line_number(line) + name_of(line) + std::string(dash) + "här är " + std::string(goal) +
           ", som processorn letade efter";
  return line_number(line) + name_of(line) + std::string(dash) + "letar efter " +
         std::string(goal) + ", hoppar över raden";
}

// After a "nej" the line of the "ja" is passed over.
std::string skipped_after_no(int line) {
  return line_number(line) + name_of(line) + std::string(dash) +
         "svaret var nej, så raden hoppas över";
}

// After a PRINT of the IF the rest of the IF is passed over.
std::string rest_of_if(int line) {
  return line_number(line) + name_of(line) + std::string(dash) +
         "svaret var ja, så resten av IF hoppas över";
}

std::string cell_name(int cell) { return cell == 1 ? "X" : cell == 2 ? "G" : "N"; }

// Must match cell_name and the function of the same name in memory_access.cpp, or the words would
// give another number than the card the figure holds.
std::int16_t cell_value(const numra_state& s, int cell) {
  return cell == 1 ? s.secret_number : cell == 2 ? s.guess : s.tries;
}

std::string question_text(int question_bubble) {
  return question_bubble == 8 ? "Är G < X? " : "Är G > X? ";
}

}  // namespace

std::string line_narration(const numra_state& s) {
  const int line = s.program_line;
  const int bubble = s.bubble_shape;
  // A search is tested first because it passes over lines whatever they say, even a PRINT or an
  // IF.
  if (bubble == 15 || bubble == 16 || bubble == 17) return searching(line, bubble);
  if (bubble == 12 && (line == 8 || line == 10)) return skipped_after_no(line);
  if (bubble == 0 && (line == 9 || line == 11)) return rest_of_if(line);
  return std::string(reading.at(static_cast<std::size_t>(line)));
}

std::string cell_narration(const numra_state& s, int cell) {
  const std::string name = cell_name(cell);
  const std::string value = std::to_string(cell_value(s, cell));
  const int bubble = s.bubble_shape;
  // N is tested before the general bubble rule because it is fetched under every bubble. Under 20
  // it is only fetched; otherwise the visit goes on to add one, and the value told here is still
  // the old one.
  if (cell == 3 && bubble == 20) return "Processorn hämtar N i minnet: " + value + " försök";
  if (cell == 3) return "Processorn hämtar N i minnet för att öka det: N är " + value;
  // The same limit by which access_memory_cell decides to take X or G out; if one changes, the
  // other has to follow, or a fetch would be told as a store.
  if (bubble > 7) return "Processorn läser " + name + " i minnet: " + value;
  return "Processorn lägger " + name + " = " + value + " i minnet, i rutan " + name;
}

std::string comparison_narration(const numra_state& s, int question_bubble) {
  // Anything but 12 counts as yes, so a call made while the question bubble 8 or 9 still stands
  // would report yes whatever the numbers are.
  const bool yes = s.bubble_shape != 12;
  const std::string sign = question_bubble == 8 ? " < " : " > ";
  // With G = 400 and X = 500 the first question gives "Är G < X? 400 < 500 – " and then the yes
  // ending with STÖRRE.
  std::string text = question_text(question_bubble) + std::to_string(s.guess) + sign +
                     std::to_string(s.secret_number) + std::string(dash);
  if (yes)
    return text + "ja, alltså skrivs \"MITT TAL ÄR " +
           (question_bubble == 8 ? "STÖRRE\"" : "MINDRE\"");
  if (question_bubble == 8) return text + "nej, processorn går vidare till ELSEIF";
  // The second question is put only after a no to the first, so G is neither smaller nor greater
  // and must equal X.
  return text + "nej, alltså är G lika med X: rätt gissat!";
}

std::string tries_counted_narration(const numra_state& s) {
  // Called after tries has gone up: where the cell text said 4, this one says 5.
  return "N blir " + std::to_string(s.tries) + " – så många gånger har du gissat nu";
}

std::string roll_narration() {
  return "Slumpmaskinen snurrar: datorn drar ett tal mellan 0 och 999";
}

std::string rolled_narration(const numra_state& s) {
  return "Slumptalet blev " + std::to_string(s.secret_number) +
         ": det är X, talet som du ska gissa";
}

std::string typing_narration(const numra_state& s) {
  // text_to_type holds code page 437 characters, as the script's type converts them, while the
  // narration line is UTF-8.
  return "Programmet skriver på bildskärmen: " + console::cp437_to_utf8(s.text_to_type);
}

std::string guess_prompt_narration() {
  return "Skriv din gissning, ett tal från 0 till 999, och tryck Enter";
}

std::string refused_line_narration() {
  return "Raden gick inte att läsa som ett tal: Redo from start";
}

std::string guess_taken_narration(const numra_state& s, bool a_number) {
  // G is told as 0 without reading s.guess; setting it is left to the caller.
  if (!a_number) return "Det var inget tal från 0 till 999, så G blir 0 och kommer ut på ett kort";
  return "Din gissning G = " + std::to_string(s.guess) + " kommer ut på ett kort";
}

std::string game_over_narration(const numra_state& s, bool finished) {
  if (!finished) return "Programmet avbröts med Esc";
  // The count includes the right guess, because N goes up before G is compared.
  return "Programmet är slut: du klarade det efter " + std::to_string(s.tries) + " försök";
}

std::size_t narration_length(const std::string& utf8) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted. The dash with its two
  // spaces takes 5 bytes but counts as 3, and "Är" takes 3 bytes and counts as 2.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace numra
