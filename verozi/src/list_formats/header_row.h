// Whether a spreadsheet's first row names its columns rather than holding a
// pair: "Fråga;Svar", "Polska;Svenska", "Word;Meaning".
#pragma once

#include <string_view>

namespace verozi::list_formats {

// A column's name: a word for question or answer, or a language's name in
// Swedish or English (any case, blanks around it).
bool is_column_name(std::string_view cell_utf8);

}  // namespace verozi::list_formats
