// The lessons (decks) of an imported file: how a reader files its pairs under
// them, and the choice of one of them for the list.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "list_formats.h"

namespace verozi::list_formats {

// Files pairs under lessons by name, making a lesson the first time its name
// is seen, so that the lessons keep the order of the file.
class lesson_filing {
 public:
  explicit lesson_filing(read_result& result) : result_(result) {}
  // For a pair the reader keeps, before it goes into result.pairs. Filing a
  // pair twice under one lesson counts it once.
  void file(found_pair& pair, std::string_view lesson_name);

 private:
  read_result& result_;
  std::unordered_map<std::string, std::size_t> positions_;
};

// Only the pairs of the lesson of that name (matched exactly), and only that
// lesson; false, and nothing changed, when the file has no such lesson.
bool keep_only_lesson(read_result& result, std::string_view lesson_name);

}  // namespace verozi::list_formats
