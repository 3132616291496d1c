// Code page 437: the one text encoding inside both programs.
//
// Every text the programs hold, show, store or print is a std::string of code
// page 437 bytes. The outside world speaks Unicode: the hosts and the printer
// convert at the edge with the functions here, and the programs write their own
// Swedish literals in UTF-8 source and turn them into code page 437 with cp().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// The Unicode code point shown for a code page 437 byte (the 0..31 range as the
// PC's glyphs: ☺ ☻ ♥ ...; 127 as ⌂).
char32_t cp437_to_unicode(std::uint8_t byte);

// The code point a screen cell holding the byte shows: as on the PC, byte 0
// is drawn as a blank.
inline char32_t shown_code_point(std::uint8_t byte) {
  return byte == 0 ? U' ' : cp437_to_unicode(byte);
}

// The code page 437 byte for a code point, or nothing when it has none.
// Control characters 0..31 and 127 map to themselves, so keys like Enter pass.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

// Code page 437 text as UTF-8.
std::string cp437_to_utf8(std::string_view cp437);

// UTF-8 text as code page 437; characters it cannot hold are dropped, and so
// are bytes that are not valid UTF-8.
std::string utf8_to_cp437(std::string_view utf8);

// A UTF-8 literal of the programs' own as code page 437 (see above).
inline std::string cp(std::string_view utf8) { return utf8_to_cp437(utf8); }

// Appends one code point to a UTF-8 string.
void append_utf8(std::string& out, char32_t code_point);

// Decodes one code point from the front of text and advances it; returns
// nothing (and skips one byte) for a malformed sequence.
std::optional<char32_t> next_utf8(std::string_view& text);

}  // namespace console
