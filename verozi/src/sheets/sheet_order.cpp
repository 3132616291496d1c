/*
 * Decides which pairs a sheet holds and in what order. asked_pairs takes pairs from the front of a
 * shuffle fixed by the seed and the list's length, and hardest_pairs sorts the pairs with errors
 * by their error rate.
 */
#include "sheet_order.h"

#include <algorithm>
#include <utility>

namespace verozi::sheets {

// Relies on unsigned arithmetic wrapping at 2^64. Changing a constant or shift changes the order
// behind existing seeds.
std::uint64_t splitmix64::next() {
  state_ += 0x9E3779B97F4A7C15u;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// The bound must be at least 1. Values under the threshold are drawn again so that each remainder
// is equally likely: for bound 3 the threshold is 1 and only 0 is rejected.
std::uint64_t splitmix64::below(std::uint64_t bound) {
  // 2^64 mod bound, in 64-bit arithmetic.
  const std::uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    const std::uint64_t r = next();
    if (r >= threshold) return r % bound;
  }
}

std::vector<int> shuffled_positions(int n, std::uint64_t seed) {
  std::vector<int> order;
  for (int i = 0; i < n; ++i) order.push_back(i);
  splitmix64 generator(seed);
  // Fisher-Yates from the end; the direction and the one call of below per step are part of what a
  // seed means.
  for (int i = n - 1; i > 0; --i) {
    const auto j = static_cast<int>(generator.below(static_cast<std::uint64_t>(i) + 1));
    std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
  }
  return order;
}

namespace {

std::size_t taken(std::size_t available, std::optional<int> count) {
  if (!count) return available;
  return std::min(available, static_cast<std::size_t>(std::max(*count, 0)));
}

// Errors per try compared without division: a/b above c/d is a*d above c*b.
// Counters of a hand-made file may be negative; those count as none.
bool harder(const question_pair& a, const question_pair& b) {
  const long long ae = std::max<int>(a.error_count, 0), at = std::max<int>(a.try_count, 0);
  const long long be = std::max<int>(b.error_count, 0), bt = std::max<int>(b.try_count, 0);
  // 3 errors in 4 tries against 5 in 10 compares 30 with 20, so the first is harder. Equal rates,
  // such as 2 in 4 and 1 in 2, go by the number of errors.
  if (ae * bt != be * at) return ae * bt > be * at;
  return ae > be;
}

}  // namespace

std::vector<question_pair> asked_pairs(const std::vector<question_pair>& list, std::uint64_t seed,
                                       std::optional<int> count) {
  const std::vector<int> order = shuffled_positions(static_cast<int>(list.size()), seed);
  std::vector<question_pair> out;
  const std::size_t n = taken(list.size(), count);
  // A smaller count with the same seed gives the beginning of the longer sheet.
  for (std::size_t k = 0; k < n; ++k) out.push_back(list[static_cast<std::size_t>(order[k])]);
  return out;
}

std::vector<question_pair> hardest_pairs(const std::vector<question_pair>& list,
                                         std::optional<int> count) {
  std::vector<question_pair> out;
  for (const auto& p : list)
    if (p.error_count >= 1) out.push_back(p);
  // The stable sort keeps the list's order among equals.
  std::stable_sort(out.begin(), out.end(), harder);
  out.resize(taken(out.size(), count));
  return out;
}

}  // namespace verozi::sheets
