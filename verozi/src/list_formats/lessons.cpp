/*
 * Keeps the lessons' pair counts and the positions stored in each pair in step, both while pairs
 * are filed and when one lesson is kept.
 */
#include "lessons.h"

#include <algorithm>

namespace verozi::list_formats {

void lesson_filing::file(found_pair& pair, std::string_view lesson_name) {
  const auto [it, made] = positions_.try_emplace(std::string(lesson_name), result_.lessons.size());
  if (made) result_.lessons.push_back({std::string(lesson_name), 0});
  if (std::find(pair.lessons.begin(), pair.lessons.end(), it->second) != pair.lessons.end()) return;
  pair.lessons.push_back(it->second);
  ++result_.lessons[it->second].pairs;
}

bool keep_only_lesson(read_result& result, std::string_view lesson_name) {
  const auto chosen = std::find_if(result.lessons.begin(), result.lessons.end(),
                                   [&](const lesson& l) { return l.name == lesson_name; });
  if (chosen == result.lessons.end()) return false;
  const std::size_t position = static_cast<std::size_t>(chosen - result.lessons.begin());
  // A pair held by several lessons stays if the chosen one is among them.
  std::erase_if(result.pairs, [&](const found_pair& p) {
    return std::find(p.lessons.begin(), p.lessons.end(), position) == p.lessons.end();
  });
  // The chosen lesson becomes the only one, at position 0, so the old positions no longer hold.
  for (auto& p : result.pairs) p.lessons = {0};
  result.lessons = {*chosen};
  return true;
}

}  // namespace verozi::list_formats
