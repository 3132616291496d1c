// Which pairs a sheet asks, and in what order.
//
// A test sheet and its answer key are made by separate runs, often on
// different machines, and must still agree: the order comes from the seed
// alone, through a generator whose every step is fixed here (SplitMix64,
// Steele, Lea and Flood 2014) and a Fisher-Yates shuffle with unbiased bounded
// draws. std::shuffle and the std distributions are left alone, as their
// results differ between standard libraries.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "state.h"

namespace verozi::sheets {

// SplitMix64: the state advances by a fixed odd constant and each output is
// the state mixed by two multiply-xorshift rounds.
class splitmix64 {
 public:
  explicit splitmix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // Uniform in [0, bound) for bound >= 1: outputs below 2^64 mod bound are
  // drawn again, so that no value is favoured.
  std::uint64_t below(std::uint64_t bound);

 private:
  std::uint64_t state_ = 0;
};

// The positions 0..n-1 in the order the seed gives: Fisher-Yates from the
// last position down, each swapped with one drawn from those up to it.
std::vector<int> shuffled_positions(int n, std::uint64_t seed);

// A test sheet's pairs (and its key's): the list in the seed's order, the
// first count of them when a count is given.
std::vector<question_pair> asked_pairs(const std::vector<question_pair>& list, std::uint64_t seed,
                                       std::optional<int> count);

// A mistakes sheet's pairs: those with at least one error, the most errors
// per try first (a pair with errors but no tries above all), then the most
// errors, then list order; the first count of them when a count is given.
std::vector<question_pair> hardest_pairs(const std::vector<question_pair>& list,
                                         std::optional<int> count);

}  // namespace verozi::sheets
