// What the readers of KVTML's two versions share: the parsed document's
// place in the file, and the limits of what they take.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "list_formats.h"

namespace verozi::list_formats {

// Line numbers for offsets into the file.
class line_table {
 public:
  explicit line_table(std::string_view bytes);
  std::size_t line_of(std::ptrdiff_t offset) const;

 private:
  std::vector<std::size_t> ends_;
};

// The error of a file with more entries than max_found_pairs; empty when it
// has no more.
std::string too_many_entries(std::size_t entries);

// The error when the chosen languages are not among the file's; empty when
// they are.
std::string languages_outside(std::size_t languages, kvtml_columns columns);

// root: the kvtml element. Each fills out (pairs, lessons, what) or its error.
void read_kvtml1(const pugi::xml_node& root, const line_table& lines, kvtml_columns columns,
                 read_result& out);
void read_kvtml2(const pugi::xml_node& root, const line_table& lines, kvtml_columns columns,
                 read_result& out);

}  // namespace verozi::list_formats
