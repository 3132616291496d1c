// From the pairs a file holds to the pairs a list can hold: what is skipped,
// changed or only warned about, each with its line for the report.
#include <algorithm>
#include <charconv>
#include <optional>

#include "line_input.h"
#include "list_formats.h"
#include "text_encoding.h"

namespace verozi::list_formats {

namespace {

// The tests run from special to general: a line break or a tab that became a blank would otherwise
// be caught by the third test and called a control character.
std::string shown(const changed_character& c) {
  if (c.original == "\n" || c.original == "\r") return "en radbrytning blev ett mellanslag";
  if (c.original == "\t") return "en tab blev ett mellanslag";
  if (c.replacement == " ") return "ett styrtecken blev ett mellanslag";
  if (c.replacement.empty()) return "\"" + c.original + "\" togs bort";
  return "\"" + c.original + "\" blev \"" + c.replacement + "\"";
}

// The changes of one text as one clause of the report, each kind once.
std::string changes_clause(const char* which, const std::vector<changed_character>& changes) {
  // Duplicates are found by their wording, not by the character, so two different control
  // characters that both became a blank give one entry. The entries keep the order of first
  // appearance.
  std::vector<std::string> seen;
  for (const auto& c : changes) {
    const std::string s = shown(c);
    if (std::find(seen.begin(), seen.end(), s) == seen.end()) seen.push_back(s);
  }
  std::string out = std::string(which) + ": ";
  for (std::size_t i = 0; i < seen.size(); ++i) out += (i ? ", " : "") + seen[i];
  return out;
}

// As a typed text is kept: without blanks at either end. A run of blanks
// inside becomes one, as no one sees how many to type; counted in runs.
std::string trim_blanks(const std::string& text, std::size_t& runs) {
  std::string out;
  bool run = false;  // a blank was dropped after a kept one
  for (char ch : text) {
    // Example: "  a   b  " gives "a b" with runs raised by 1. The leading blanks fall away as out
    // is empty, the first blank after a is kept and the next two only set run.
    if (ch == ' ' && (out.empty() || out.back() == ' ')) {
      run = run || !out.empty();
      continue;
    }
    // A run is counted only once a kept character follows it, so several blanks at the end of a
    // text add nothing.
    if (run) ++runs;
    run = false;
    out.push_back(ch);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// from_chars takes neither a leading plus nor blanks, so the plus is stepped over by hand. The
// whole text must be used up: "+12" gives 12, while "12x", "12 " and an empty text give nullopt.
// The upper limit is what int16_t holds, so the cast loses nothing.
std::optional<std::int16_t> counter(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const char* start = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const auto r = std::from_chars(start, end, value);
  if (r.ec != std::errc{} || r.ptr != end || value < 0 || value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

}  // namespace

// A found pair either adds one to skipped or lands in out.pairs, with its line at the same index
// in out.lines. All reasons to skip are tested before other notices are added, so a skipped pair
// gets one notice from here.
checked_list checked_pairs(const std::vector<found_pair>& found, capitals_of_text capitals,
                           bool store_in_capitals) {
  checked_list out;
  std::size_t spaced_texts = 0;
  for (const found_pair& f : found) {
    // This only records the skip; the caller must continue the loop itself.
    auto skip = [&](const std::string& why) {
      out.notices.push_back({f.line, why + ", paret hoppades över"});
      ++out.skipped;
    };
    if (f.skip) {
      skip(*f.skip);
      continue;
    }
    // A non-breaking space looks like a blank and is typed as one.
    std::string question = f.question, answer = f.answer;
    std::size_t q_spaces = plain_spaces(question), a_spaces = plain_spaces(answer);
    const cp437_text q = to_cp437(question);
    const cp437_text a = to_cp437(answer);
    question_pair p;
    // trim_blanks adds to the count plain_spaces began, so a text with both hard and repeated
    // blanks still counts as one text below.
    p.question = trim_blanks(q.text, q_spaces);
    p.answer = trim_blanks(a.text, a_spaces);
    // Tested after trimming, so a text of nothing but blanks counts as missing.
    if (p.question.empty() && p.answer.empty()) {
      skip("varken fråga eller svar");
      continue;
    }
    if (p.question.empty()) {
      skip("ingen fråga");
      continue;
    }
    if (p.answer.empty()) {
      skip("inget svar");
      continue;
    }
    // A code page 437 character is one byte, so size() counts characters, without the blanks just
    // dropped.
    if (p.question.size() > max_text_length || p.answer.size() > max_text_length) {
      skip("en text längre än " + std::to_string(max_text_length) + " tecken");
      continue;
    }
    if (!q.changes.empty()) out.notices.push_back({f.line, changes_clause("frågan", q.changes)});
    if (!a.changes.empty()) out.notices.push_back({f.line, changes_clause("svaret", a.changes)});
    // Counters are taken only as a pair: "5" and "12" are stored, "12" and "5" give a notice, and
    // the question pair itself is kept either way. With just one of them present, both are ignored
    // without a notice.
    if (f.errors && f.tries) {
      const auto errors = counter(*f.errors);
      const auto tries = counter(*f.tries);
      if (errors && tries && *errors <= *tries) {
        p.error_count = *errors;
        p.try_count = *tries;
      } else {
        out.notices.push_back({f.line, "fel " + *f.errors + " och försök " + *f.tries +
                                           " går inte som räknare (0 till 32767, fel högst "
                                           "lika många som försök); de blev 0"});
      }
    }
    // Texts above text_length but within max_text_length are kept whole and only warned about.
    for (const auto& [text, which] : {std::pair{&p.question, "frågan"}, {&p.answer, "svaret"}}) {
      if (text->size() > static_cast<std::size_t>(text_length))
        out.notices.push_back({f.line, std::string(which) + " har " + std::to_string(text->size()) +
                                           " tecken; ett svar kan bara skrivas med " +
                                           std::to_string(text_length)});
    }
    if (store_in_capitals) {
      p.question = capitals(p.question);
      p.answer = capitals(p.answer);
    } else if (capitals(p.answer) != p.answer) {
      ++out.lower_case_answers;
    }
    spaced_texts += (q_spaces > 0) + (a_spaces > 0);
    out.pairs.push_back(std::move(p));
    out.lines.push_back(f.line);
  }
  if (spaced_texts > 0)
    out.notices.push_back({0, std::to_string(spaced_texts) +
                                  (spaced_texts == 1 ? " text" : " texter") +
                                  " hade hårda eller flera mellanslag i rad; de blev ett vanligt"
                                  " mellanslag"});
  return out;
}

}  // namespace verozi::list_formats
