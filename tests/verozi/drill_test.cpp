// The drill's rules without a screen: which pairs are selected, the draw, the
// queue, and (played over many random lists, settings and answers) the
// counting rules and the order in which pairs come back.
#include "drill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "console/console.h"
#include "headless/headless_host.h"

namespace verozi {
namespace {

// A console that nobody looks at: the drill's state needs one.
struct bench {
  // Members are built in this order and destroyed in reverse: con takes host and s takes con, so
  // neither declaration may move above the one it needs.
  console::headless::headless_host host{console::headless::headless_options{}};
  console::console con{host};
  verozi_state s{con};

  // Pairs numbered 1..n with the given error counts (tries two more).
  void pairs_with_errors(const std::vector<int>& errors) {
    // Pairs live at indexes 1 to pair_count of question_list, while errors counts from 0; hence
    // the k - 1 below.
    s.pair_count = static_cast<int>(errors.size());
    for (int k = 1; k <= s.pair_count; ++k) {
      auto& p = s.question_list[static_cast<std::size_t>(k)];
      p.question = "Q" + std::to_string(k);
      p.answer = "A" + std::to_string(k);
      p.error_count = static_cast<std::int16_t>(errors[static_cast<std::size_t>(k - 1)]);
      p.try_count = static_cast<std::int16_t>(errors[static_cast<std::size_t>(k - 1)] + 2);
    }
  }
};

// Expands runs of (count, value): {{12, 0}, {8, 1}} gives twelve zeros followed by eight ones,
// that is, pairs 1-12 and 13-20.
std::vector<int> repeated(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> v;
  for (auto [count, value] : runs) v.insert(v.end(), static_cast<std::size_t>(count), value);
  return v;
}

// A mark of 0 means selected and not yet drawn. Straight after select_pairs this is therefore the
// whole selection, in rising order; after fill_queue it is what the queue did not take.
std::vector<int> free_pairs(const drill_run& run, int n) {
  std::vector<int> v;
  for (int k = 1; k <= n; ++k)
    if (run.drill_mark[static_cast<std::size_t>(k)] == 0) v.push_back(k);
  return v;
}

// Both ends are included: range(21, 30) has ten numbers.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int k = from; k <= to; ++k) v.push_back(k);
  return v;
}

TEST(drill_selection, hardest_third_cases) {
  struct selection_case {
    const char* what;
    std::vector<int> errors;
    int ask_all;
    std::vector<int> selected;
  };
  // 30 pairs: twelve with 0 errors, eight with 1, ten with 2 or more (2, 3, 4 mixed).
  std::vector<int> mixed = repeated({{12, 0}, {8, 1}});
  // Pairs 21 to 30 get 2, 3, 4, 2, 3, 4, 2, 3, 4, 2. With the eight 1-error pairs, 18 pairs have
  // errors, but only 30 / 3 = 10 may stay.
  for (int i = 0; i < 10; ++i) mixed.push_back(2 + i % 3);
  std::vector<int> twelve = repeated({{3, 0}});
  for (int i = 0; i < 9; ++i) twelve.push_back(1 + i % 2);  // 1,2,1,2,...
  std::vector<int> hundred(100, 0);
  // Indexes 9, 49 and 99 are pairs 10, 50 and 100. Three pairs are fewer than the limit of 33, so
  // none is dropped.
  hundred[9] = 1, hundred[49] = 7, hundred[99] = 2;
  const std::vector<selection_case> cases = {
      {"30 pairs, 12/8/10: the ten with 2 or more", mixed, 0, range(21, 30)},
      {"30 pairs, 15 with 1 error: the last ten of them", repeated({{15, 1}, {15, 0}}), 0,
       range(6, 15)},
      // T is 4 and the minimum of five wins: the four 1-error pairs at 4, 6, 8
      // and 10 go, the 2-error pairs and the last 1-error pair (12) stay.
      {"12 pairs, 9 with errors: five", twelve, 0, {5, 7, 9, 11, 12}},
      {"100 pairs, 3 with errors: those three", hundred, 0, {10, 50, 100}},
      {"ask_all 1: every pair", repeated({{4, 0}, {2, 3}}), 1, range(1, 6)},
      {"a negative count counts as no error", {-1, 2, 0}, 0, {2}},
  };
  for (const auto& c : cases) {
    bench b;
    b.pairs_with_errors(c.errors);
    b.s.ask_all = c.ask_all;
    drill_run run;
    EXPECT_TRUE(select_pairs(run, b.s)) << c.what;
    // The expected lists must be in rising order, because free_pairs walks the pair numbers
    // upwards.
    EXPECT_EQ(c.selected, free_pairs(run, b.s.pair_count)) << c.what;
    EXPECT_EQ(static_cast<int>(c.selected.size()), run.selected) << c.what;
    // Nothing has been presented yet, so all the selected pairs remain.
    EXPECT_EQ(run.selected, run.remaining) << c.what;
    // Summed over the expected pairs only: the counters of a pair that was left out must not reach
    // the earlier totals.
    long errors = 0, tries = 0;
    for (int k : c.selected) {
      errors += b.s.question_list[static_cast<std::size_t>(k)].error_count;
      tries += b.s.question_list[static_cast<std::size_t>(k)].try_count;
    }
    EXPECT_EQ(errors, run.earlier_errors) << c.what;
    EXPECT_EQ(tries, run.earlier_tries) << c.what;
  }
}

// Two separate reasons for a false result: pairs without a single error while ask_all is 0, and an
// empty list even though ask_all is 1.
TEST(drill_selection, nothing_to_drill_without_errors_or_pairs) {
  bench b;
  b.pairs_with_errors({0, 0, 0});
  b.s.ask_all = 0;
  drill_run run;
  EXPECT_FALSE(select_pairs(run, b.s));
  b.s.pair_count = 0;
  b.s.ask_all = 1;
  EXPECT_FALSE(select_pairs(run, b.s));
}

TEST(drill_selection, earlier_sums_do_not_wrap_at_16_bits) {
  bench b;
  // 30000 errors and 30002 tries each fit in 16 bits, but the 200 pairs add up to 6,000,000 and
  // 6,000,400. ask_all is not set here, so the expected sums rely on a new verozi_state asking for
  // every pair.
  b.pairs_with_errors(std::vector<int>(200, 30000));
  drill_run run;
  ASSERT_TRUE(select_pairs(run, b.s));
  EXPECT_EQ(200L * 30000, run.earlier_errors);
  EXPECT_EQ(200L * 30002, run.earlier_tries);
}

TEST(drill_draw, every_real_gives_a_pair_of_the_list) {
  // The largest float under 1, the highest value a source of reals in [0, 1) can give.
  const float below_one = std::nextafter(1.0f, 0.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct draw_case {
    float u;
    int pair_count;
    int pair;
  };
  // The pair is the whole part of u * pair_count, plus 1, held within 1 to pair_count. 0.004 * 200
  // = 0.8 gives pair 1 and 0.0051 * 200 = 1.02 gives pair 2. Reals outside the range go to the
  // nearest end, and NaN, which compares false with everything, must still give a valid pair: 1.
  const std::vector<draw_case> cases = {
      {0.0f, 7, 1},        {below_one, 7, 7},  {below_one, 200, 200}, {1.0f, 7, 7},
      {1.5f, 7, 7},        {-0.25f, 7, 1},     {nan, 7, 1},           {0.5f, 1, 1},
      {1.0f / 7.0f, 7, 2}, {0.999f, 200, 200}, {0.004f, 200, 1},      {0.0051f, 200, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.pair, pair_for_real(c.u, c.pair_count)) << c.u << " of " << c.pair_count;
}

// Each pair number of a 7-pair list comes up within 3 % of its share of
// 70,000 draws (its share is 10,000; one standard deviation is about 93).
TEST(drill_draw, uniform_over_the_pair_numbers) {
  bench b;
  b.con.seed_random();  // from the headless clock: the same numbers every run
  // Eight counters so that the index is the pair number; index 0 must stay at zero.
  std::array<int, 8> count{};
  for (int n = 0; n < 70000; ++n)
    ++count[static_cast<std::size_t>(pair_for_real(b.con.random_unit(), 7))];
  EXPECT_EQ(0, count[0]);
  for (int k = 1; k <= 7; ++k)
    EXPECT_NEAR(10000, count[static_cast<std::size_t>(k)], 300) << "pair " << k;
}

TEST(drill_draw, meets_only_free_pairs_and_survives_a_stuck_source) {
  drill_run run;
  // Any mark other than 0 takes a pair out of the draw, so only pairs 5 and 6 are left.
  run.drill_mark.fill(1);
  run.drill_mark[5] = 0;
  run.drill_mark[6] = 0;
  const random_source stuck = [] { return 0.0f; };  // always pair 1, which is taken
  // The source never points at a free pair, yet the draw has to end and return one. It must also
  // mark what it returns: the second call can only give 6 because 5 is no longer free.
  EXPECT_EQ(5, draw_pair(run, 7, stuck));
  EXPECT_EQ(1, run.drill_mark[5]);
  EXPECT_EQ(6, draw_pair(run, 7, stuck));
}

TEST(drill_queue, holds_every_selected_pair_when_it_is_longer) {
  bench b;
  b.pairs_with_errors({0, 1, 0, 2, 3, 0, 1});
  b.s.ask_all = 0;
  b.s.queue_length = 10;
  drill_run run;
  // Pairs 2, 4, 5 and 7 have errors. Four is under the minimum of five, so all of them are
  // selected.
  ASSERT_TRUE(select_pairs(run, b.s));
  std::mt19937 rng(1);
  const random_source random = [&] { return std::uniform_real_distribution<float>(0, 1)(rng); };
  fill_queue(run, b.s, random);
  ASSERT_EQ(4, run.queue_fill);
  // The queue's slots count from 1, so its four entries are begin() + 1 up to, but not including,
  // begin() + 5. They are sorted because the order of the draw is not what is tested.
  std::vector<int> in_queue(run.drill_queue.begin() + 1, run.drill_queue.begin() + 5);
  std::sort(in_queue.begin(), in_queue.end());
  EXPECT_EQ((std::vector<int>{2, 4, 5, 7}), in_queue);
  EXPECT_TRUE(free_pairs(run, 7).empty());
}

// ---------------------------------------------------------------------------
// The property test: whole drills over random lists, settings and entries.

struct drill_case {
  // Index 0 here is pair 1. The counters, the settings and the seed together determine a whole
  // drill, so a case can be played again with the same result.
  std::vector<std::pair<int, int>> counters;  // error_count, try_count per pair
  int ask_all = 1, normal_direction = 1, tries_allowed = 1, repeat_count = 1, queue_length = 10;
  double wrong_chance = 0;
  int esc_at = -1;  // the entry at which the player presses Esc, or -1
  std::uint32_t seed = 0;

  // Gives everything needed to rebuild a failing case by hand, the seed included.
  std::string describe() const {
    std::ostringstream o;
    o << counters.size() << " pairs (errors/tries):";
    for (auto [e, t] : counters) o << " " << e << "/" << t;
    o << "\nask_all " << ask_all << ", normal_direction " << normal_direction << ", tries_allowed "
      << tries_allowed << ", repeat_count " << repeat_count << ", queue_length " << queue_length
      << ", wrong chance " << wrong_chance << ", Esc at entry " << esc_at << ", seed " << seed;
    return o.str();
  }
};

// The selection by its promise, independent of the passes: the pairs with
// errors; when more than max(⌊n/3⌋, 5) have them, that many of those with the
// most errors, a later pair going before an earlier one with the same count.
std::set<int> promised_selection(const drill_case& c) {
  const int n = static_cast<int>(c.counters.size());
  std::vector<int> with_errors;
  for (int k = 1; k <= n; ++k)
    if (c.ask_all == 1 || c.counters[static_cast<std::size_t>(k - 1)].first >= 1)
      with_errors.push_back(k);
  // With ask_all the limit does not apply, and pairs without errors are in too.
  if (c.ask_all == 1) return {with_errors.begin(), with_errors.end()};
  // For 30 pairs this is 10; for 12 pairs n / 3 is 4 and the minimum of 5 wins.
  const std::size_t keep = static_cast<std::size_t>(std::max(n / 3, 5));
  if (with_errors.size() > keep) {
    // Most errors first and, at equal counts, the higher pair number first, so that cutting off
    // the tail drops the earliest of the pairs with the lowest count kept. Returning a set puts
    // the numbers back in rising order.
    std::stable_sort(with_errors.begin(), with_errors.end(), [&](int a, int b) {
      const int ea = c.counters[static_cast<std::size_t>(a - 1)].first;
      const int eb = c.counters[static_cast<std::size_t>(b - 1)].first;
      return ea != eb ? ea > eb : a > b;
    });
    with_errors.resize(keep);
  }
  return {with_errors.begin(), with_errors.end()};
}

// Answers by chance and keeps its own account of what the rules promise.
class rule_player final : public drill_user {
 public:
  // The answers get a generator of their own, seeded differently from the one play() uses for the
  // draws, but still from c.seed, so the case stays repeatable. Only references to c and s are
  // kept; both must outlive the player.
  rule_player(const drill_case& c, const verozi_state& s)
      : c_(c), s_(s), rng_(c.seed ^ 0x5bd1e995u) {}

  void progress(const drill_run&) override {}

  bool answer(const drill_run& run, const std::string& shown, std::string& entry) override {
    // Turns a drill that would never end into a reported fault: returning false leaves it the way
    // Esc does.
    if (++entries_ > 2'000'000) {
      fault("the drill did not end after 2,000,000 entries");
      return false;
    }
    // entries_ has already been raised, so esc_at counts from 0: with esc_at 0 the player leaves
    // at the first entry. Nothing is counted for that entry.
    if (entries_ - 1 == c_.esc_at) return false;
    // Slot 1 of the queue is the pair being asked.
    const int k = run.drill_queue[1];
    const auto& pair = s_.question_list[static_cast<std::size_t>(k)];
    const bool backwards = s_.normal_direction == 0;
    if (shown != (backwards ? pair.answer : pair.question))
      fault("pair " + std::to_string(k) + " shown with the wrong text");
    const std::string& expected = backwards ? pair.question : pair.answer;
    const bool wrong = std::bernoulli_distribution(c_.wrong_chance)(rng_);
    // No question or answer in these lists ends in a question mark, so the altered text cannot
    // match by chance.
    entry = wrong ? expected + "?" : expected;
    last_right_ = !wrong;

    // Only the first entry of a presentation touches the account. Further tries at the same
    // showing (attempt above 0) change neither tries nor errors.
    if (run.attempt == 0) {  // a new presentation of pair k
      if (!selected_.count(k))
        fault("pair " + std::to_string(k) + " was not selected but is presented");
      if (presented_.count(k)) {
        // Every pair that stood in the queue with it must have had a turn since.
        for (int other : behind_[k])
          if (last_presented_[other] < last_presented_[k])
            fault("pair " + std::to_string(k) + " came back before pair " + std::to_string(other));
        // A returning pair counts only when it is missed: a right entry leaves both numbers alone,
        // a wrong one adds a try and an error. The first presentation below always adds a try.
        if (wrong) ++tries_[k], ++errors_[k];
      } else {
        presented_.insert(k);
        ++tries_[k];
        if (wrong) ++errors_[k];
      }
      last_presented_[k] = ++presentations_;
      // Copies slots 2 to queue_fill, the pairs waiting behind k: with queue_fill 4 these are
      // slots 2, 3 and 4, with queue_fill 1 there are none.
      behind_[k].assign(run.drill_queue.begin() + 2, run.drill_queue.begin() + run.queue_fill + 1);
    }
    return true;
  }

  void right(const drill_run&) override {
    // last_right_ was set by answer() for the same entry, so the three judgement callbacks compare
    // the drill's verdict with what was really typed.
    if (!last_right_) fault("a wrong entry was judged right");
  }
  void try_again(const drill_run& run) override {
    if (last_right_) fault("a right entry was judged wrong");
    // With tries_allowed 2, a call at attempt 1 passes and one at attempt 2 is a fault.
    if (run.attempt >= s_.tries_allowed) fault("another try after the tries were used up");
  }
  bool show_answer(const drill_run&, const std::string&) override {
    if (last_right_) fault("a right entry was judged wrong");
    return true;
  }

  void fault(const std::string& what) {
    // Keeps the first fault only, since later ones may merely follow from it.
    if (fault_.empty()) fault_ = what;
  }

  const drill_case& c_;
  const verozi_state& s_;
  std::mt19937 rng_;
  int entries_ = 0;
  bool last_right_ = false;
  // Filled in by play() before the drill starts; answer() checks new presentations against it.
  std::set<int> selected_;
  std::set<int> presented_;
  long presentations_ = 0;
  std::map<int, long> last_presented_;      // the number of each pair's latest presentation
  std::map<int, std::vector<int>> behind_;  // the others in the queue at that presentation
  std::map<int, long> tries_, errors_;
  std::string fault_;
};

// Plays one case; returns what went wrong, or "".
std::string play(const drill_case& c) {
  bench b;
  auto& s = b.s;
  s.pair_count = static_cast<int>(c.counters.size());
  for (int k = 1; k <= s.pair_count; ++k) {
    auto& p = s.question_list[static_cast<std::size_t>(k)];
    p.question = "Q" + std::to_string(k);
    // Texts differ from pair to pair and between question and answer, so showing the wrong pair or
    // the wrong side is noticed.
    p.answer = "a" + std::to_string(k);
    p.error_count = static_cast<std::int16_t>(c.counters[static_cast<std::size_t>(k - 1)].first);
    p.try_count = static_cast<std::int16_t>(c.counters[static_cast<std::size_t>(k - 1)].second);
  }
  s.ask_all = c.ask_all;
  s.normal_direction = c.normal_direction;
  s.tries_allowed = c.tries_allowed;
  s.repeat_count = c.repeat_count;
  s.queue_length = c.queue_length;
  s.unsaved_state = 0;
  // A copy taken before the drill, against which the counters and texts are compared afterwards.
  const auto before = s.question_list;

  rule_player player(c, s);
  player.selected_ = promised_selection(c);
  std::mt19937 rng(c.seed);
  // Mostly ordinary reals, now and then the very ends of the range.
  const random_source random = [&] {
    // Each end of the range comes up about once in 64 draws, far more often than a plain uniform
    // draw would give it.
    const unsigned roll = rng() % 64;
    if (roll == 0) return 0.0f;
    if (roll == 1) return std::nextafter(1.0f, 0.0f);
    return std::uniform_real_distribution<float>(0, 1)(rng);
  };
  drill_run run;
  const drill_end end = run_drill(run, s, player, random);
  // Goes before the checks below: after a fault the player's account may be incomplete, as when it
  // stopped an endless drill.
  if (!player.fault_.empty()) return player.fault_ + "\n";

  std::ostringstream o;
  if (player.selected_.empty()) {
    if (end != drill_end::nothing_to_drill)
      o << "a drill without selected pairs did not end at once\n";
  } else if (c.esc_at < 0 || end == drill_end::finished) {
    // Reached also with an Esc planned, because a short drill can finish before entry esc_at; it
    // must then have presented the whole selection.
    if (end != drill_end::finished) o << "the drill did not finish\n";
    if (player.presented_ != player.selected_)
      o << "it ended before every selected pair was presented\n";
  } else if (end != drill_end::abandoned) {
    o << "Esc did not abandon the drill\n";
  }
  if (run.selected != static_cast<int>(player.selected_.size()) &&
      end != drill_end::nothing_to_drill)
    o << "selected " << run.selected << ", promised " << player.selected_.size() << "\n";
  long drill_errors = 0, drill_tries = 0;
  for (int k = 1; k <= s.pair_count; ++k) {
    const auto& was = before[static_cast<std::size_t>(k)];
    const auto& now = s.question_list[static_cast<std::size_t>(k)];
    // A pair's stored counters stop at 32767 instead of wrapping: 32766 with 3 new errors gives
    // 32767. Pairs never presented read as 0 from the maps, so theirs must be unchanged.
    const long want_errors = std::min<long>(INT16_MAX, was.error_count + player.errors_[k]);
    const long want_tries = std::min<long>(INT16_MAX, was.try_count + player.tries_[k]);
    if (now.error_count != want_errors || now.try_count != want_tries)
      o << "pair " << k << ": " << now.error_count << "/" << now.try_count << ", rules give "
        << want_errors << "/" << want_tries << "\n";
    if (now.question != was.question || now.answer != was.answer)
      o << "pair " << k << "'s texts changed\n";
    // Adds the uncapped numbers: the drill's own totals must go on counting when a pair's stored
    // counter is already full.
    drill_errors += player.errors_[k];
    drill_tries += player.tries_[k];
  }
  if (end != drill_end::nothing_to_drill &&
      (run.drill_errors != drill_errors || run.drill_tries != drill_tries))
    o << "drill counted " << run.drill_errors << "/" << run.drill_tries << ", rules give "
      << drill_errors << "/" << drill_tries << "\n";
  if (run.drill_errors > run.drill_tries) o << "more drill errors than tries\n";
  if (s.unsaved_state != 0) o << "the drill itself changed unsaved_state\n";
  return o.str();
}

drill_case random_case(std::mt19937& rng) {
  drill_case c;
  // The picks share one generator, so adding, removing or reordering one changes this case and
  // those after it. The standard leaves the distributions' algorithms open, so another library may
  // produce other cases from the same seed.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Half the lists are short, where the minimum of five and a queue longer than the selection
  // matter; the others go up to 200 pairs.
  const int n = pick(0, 1) ? pick(1, 12) : pick(1, 200);
  const int counter_kind = pick(0, 9);
  for (int k = 0; k < n; ++k) {
    int errors = pick(0, 3) == 0 ? 0 : pick(0, 6);
    if (counter_kind == 0) errors = pick(32760, 32767);              // at the top of the range
    if (counter_kind == 1 && pick(0, 9) == 0) errors = -pick(1, 3);  // hand-made nonsense
    // Tries may equal errors and are held to the 16-bit range: 32767 + 20 becomes 32767.
    c.counters.emplace_back(errors, std::clamp(errors + pick(0, 20), -32768, 32767));
  }
  c.ask_all = pick(0, 1);
  c.normal_direction = pick(0, 1);
  c.tries_allowed = pick(1, 3);
  c.repeat_count = pick(0, 5);
  c.queue_length = 5 * pick(1, 4);
  c.wrong_chance = std::array<double, 4>{0.0, 0.1, 0.3, 0.5}[static_cast<std::size_t>(pick(0, 3))];
  c.esc_at = pick(0, 7) == 0 ? pick(0, 40) : -1;
  // Gives the case a seed of its own, so shrink() can replay it without the shared generator.
  c.seed = static_cast<std::uint32_t>(rng());
  return c;
}

// A failing case made smaller while it keeps failing: pairs dropped from the
// end and from anywhere, counters brought down.
drill_case shrink(drill_case c) {
  // Passes repeat until one changes nothing, because a change made late can make an earlier pair
  // removable. Any failure counts, so the smallest case may fail for another reason than the
  // first.
  for (bool smaller = true; smaller;) {
    smaller = false;
    // Going backwards keeps i valid after an erase. At least one pair is left.
    for (std::size_t i = c.counters.size(); i-- > 0 && c.counters.size() > 1;) {
      drill_case t = c;
      t.counters.erase(t.counters.begin() + static_cast<long>(i));
      if (!play(t).empty()) c = t, smaller = true;
    }
    for (std::size_t i = 0; i < c.counters.size(); ++i) {
      drill_case t = c;
      // The names refer into t.counters, so the assignments below change the trial case: 6/9
      // becomes 1/2, and negative counts stay as they are.
      auto& [errors, tries] = t.counters[i];
      errors = std::min(errors, 1);
      tries = std::min(tries, 2);
      // The comparison is what lets the loop end: a case with counters already this low would
      // otherwise fail again and set smaller in every pass.
      if (t.counters != c.counters && !play(t).empty()) c = t, smaller = true;
    }
  }
  return c;
}

TEST(drill_rules, hold_over_random_lists_settings_and_entries) {
  // A fixed seed: with the same library each run plays the same 400 cases.
  std::mt19937 rng(20261222);
  for (int i = 0; i < 400; ++i) {
    const drill_case c = random_case(rng);
    const std::string fault = play(c);
    if (!fault.empty()) {
      const drill_case small = shrink(c);
      // FAIL leaves the test at the first failing case. The small case is played once more to show
      // its own fault, which may differ from the one above it.
      FAIL() << "case " << i << " fails: " << fault << "smallest failing form:\n"
             << small.describe() << "\n"
             << play(small);
    }
  }
}

}  // namespace
}  // namespace verozi
