// Bytes of other programs' files as UTF-8, and UTF-8 texts as code page 437.
//
// A file is taken as UTF-8 (with or without a byte-order mark), as UTF-16
// when a byte-order mark says so (spreadsheets' "Unicode text"), and else, where
// the caller allows it, as one byte a character: Windows-1252 (older
// spreadsheets' CSV) or a DOS code page (850 or 437, files from DOS programs),
// whichever makes letters of the bytes inside words. The step to code page 437
// says which characters it had to change, so that the report of an import can
// name them per line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verozi::list_formats {

enum class text_encoding { utf8, utf16, windows_1252, cp850, cp437 };

// The encoding --encoding names (utf-8, utf-16, windows-1252, cp850, cp437
// and their usual other names), or nothing.
std::optional<text_encoding> encoding_named(std::string_view name);

struct decoded_text {
  std::string utf8;
  std::string encoding;  // "UTF-8", "Windows-1252", "DOS-kodsida 850": for the report
  bool guessed = false;  // one byte a character, and the bytes chose which
};

// Nothing when the bytes are none of the encodings allowed. A chosen encoding
// is taken as it is (a byte-order mark still skipped).
std::optional<decoded_text> decode_file_text(std::string_view bytes, bool allow_single_byte,
                                             std::optional<text_encoding> chosen = std::nullopt);

// Non-breaking and the other Unicode spaces as plain blanks; the count of
// those changed.
std::size_t plain_spaces(std::string& utf8);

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
