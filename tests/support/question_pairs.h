// Question pairs in the tests of verozi's list files and list formats: made
// from UTF-8 texts, and shown in failure messages as their texts and counters.
#pragma once

#include <cstdint>
#include <ostream>

#include "console/cp437.h"
#include "state.h"

namespace verozi {
inline void PrintTo(const question_pair& p, std::ostream* os) {
  *os << '{' << console::cp437_to_utf8(p.question) << " | " << console::cp437_to_utf8(p.answer)
      << " | " << p.error_count << ", " << p.try_count << '}';
}
}  // namespace verozi

namespace test_pairs {

inline verozi::question_pair pair(const char* q_utf8, const char* a_utf8, int errors = 0,
                                  int tries = 0) {
  return {console::cp(q_utf8), console::cp(a_utf8), static_cast<std::int16_t>(errors),
          static_cast<std::int16_t>(tries)};
}

}  // namespace test_pairs
