// Bytes of other programs' files as UTF-8, and UTF-8 texts as code page 437.
//
// A file is taken as UTF-8 (with or without a byte-order mark), as UTF-16
// when a byte-order mark says so (spreadsheets' "Unicode text"), and else, where
// the caller allows it, as Windows-1252 (older spreadsheets' CSV). The step to
// code page 437 says which characters it had to change, so that the report of
// an import can name them per line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verozi::list_formats {

struct decoded_text {
  std::string utf8;
  std::string encoding;  // "UTF-8", "UTF-16", "Windows-1252": for the report
};

// Nothing when the bytes are none of the encodings allowed.
std::optional<decoded_text> decode_file_text(std::string_view bytes, bool allow_windows_1252);

struct changed_character {
  std::string original;     // UTF-8
  std::string replacement;  // UTF-8, what the list holds in its place
};

struct cp437_text {
  std::string text;  // code page 437
  std::vector<changed_character> changes;
};

// A text as code page 437: a character the code page lacks becomes a look-alike
// where there is one (’ as ', – as -), else "?". A line end or another control
// character becomes a blank, as no key can type it.
cp437_text to_cp437(std::string_view utf8);

// A list text for another program's file: as a UTF-8 list file held it where
// that still holds (’, Ł, ... that code page 437 lacks), else its code page
// 437 characters in UTF-8.
std::string to_utf8(const std::string& cp437, const std::string& as_read);

}  // namespace verozi::list_formats
