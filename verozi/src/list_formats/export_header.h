// The lines a flashcard program opens its text export with ("#separator:tab",
// "#html:true", "#deck column:2", ...): how the rest of the file is to be read.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace verozi::list_formats {

struct export_header {
  std::size_t lines = 0;  // the header's lines at the start of the file
  std::optional<char> separator;
  std::optional<bool> html;
  // Columns (from 0) that hold no field of the note: its type, deck, id, tags.
  std::vector<std::size_t> other_columns;
  std::optional<std::size_t> deck_column;
};

// Reads the header lines at the start of lines (each with its line end);
// lines == 0 when the file has none.
export_header read_export_header(const std::vector<std::string_view>& lines);

// One line of such a header: "#" and a word or two, a colon, a value.
bool is_export_header_line(std::string_view line);

}  // namespace verozi::list_formats
