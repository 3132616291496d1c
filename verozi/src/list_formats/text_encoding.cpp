// The encodings other programs write word lists in.
#include "text_encoding.h"

#include <array>
#include <cstdint>

#include "console/cp437.h"
#include "list_file.h"

namespace verozi::list_formats {

namespace {

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

// Windows-1252's bytes 0x80..0x9F; 0 where the code page leaves the byte unused.
// The bytes from 0xA0 are Latin-1, the first 256 code points.
constexpr std::array<char32_t, 32> windows_1252_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// What spreadsheets' autocorrection puts into texts, and code page 437 lacks.
struct look_alike {
  char32_t code_point;
  const char* text;
};
constexpr look_alike look_alikes[] = {
    {0x2018, "'"},  {0x2019, "'"}, {0x201A, "'"}, {0x201C, "\""},  {0x201D, "\""},
    {0x201E, "\""}, {0x2013, "-"}, {0x2014, "-"}, {0x2026, "..."}, {0x2022, "\u2219"},
    {0x00B4, "'"},  {0x2039, "<"}, {0x203A, ">"}, {0x2212, "-"},   {0x00AD, ""},
};

bool valid_utf8(std::string_view bytes) {
  while (!bytes.empty())
    if (!console::next_utf8(bytes)) return false;
  return true;
}

std::optional<std::string> utf16_to_utf8(std::string_view bytes, bool big_endian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const auto b0 = static_cast<std::uint8_t>(bytes[i]);
    const auto b1 = static_cast<std::uint8_t>(bytes[i + 1]);
    char32_t unit = big_endian ? (b0 << 8 | b1) : (b1 << 8 | b0);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      const auto c0 = static_cast<std::uint8_t>(bytes[i + 2]);
      const auto c1 = static_cast<std::uint8_t>(bytes[i + 3]);
      const char32_t low = big_endian ? (c0 << 8 | c1) : (c1 << 8 | c0);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return std::nullopt;
    }
    console::append_utf8(out, unit);
  }
  return out;
}

// Code page 850's bytes 0x80..0xFF (DOS in Western Europe): as code page 437
// up to 0x9A and from 0xA0 to 0xA5, letters where 437 draws boxes.
constexpr std::array<char32_t, 128> cp850_high = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// The code point of a byte in a one-byte encoding; nothing where it has none.
std::optional<char32_t> single_byte(std::uint8_t b, text_encoding e) {
  if (b < 0x80) return b;
  switch (e) {
    case text_encoding::cp850: return cp850_high[b - 0x80];
    case text_encoding::cp437: return console::cp437_to_unicode(b);
    default: break;
  }
  if (b >= 0xA0) return b;
  const char32_t c = windows_1252_high[b - 0x80];
  if (c == 0) return std::nullopt;
  return c;
}

std::optional<std::string> single_byte_to_utf8(std::string_view bytes, text_encoding e) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto c = single_byte(static_cast<std::uint8_t>(ch), e);
    if (!c) return std::nullopt;
    console::append_utf8(out, *c);
  }
  return out;
}

// A letter of the languages these code pages were made for.
bool is_letter(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  return c == 0x0152 || c == 0x0153 || c == 0x0160 || c == 0x0161 || c == 0x017D || c == 0x017E ||
         c == 0x0178 || c == 0x0192 || c == 0x0131;
}

bool is_small_ascii(char ch) { return ch >= 'a' && ch <= 'z'; }

// A byte that may be part of a word: a letter of ASCII, or any byte from
// 0x80 (a letter in one of the code pages, most likely).
bool is_wordish(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
         static_cast<std::uint8_t>(ch) >= 0x80;
}

bool is_capital(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x0152 ||
         c == 0x0160 || c == 0x017D || c == 0x0178;
}

// Windows-1252's quotation marks, which stand at a word's start or end.
bool is_windows_quote(std::uint8_t b) {
  return b == 0x82 || b == 0x84 || b == 0x8B || b == 0x91 || b == 0x92 || b == 0x93 || b == 0x94 ||
         b == 0x9B || b == 0xAB || b == 0xBB;
}

// Whether the byte at i of bytes, read in e, fits where it stands: a letter
// (no capital right after a small letter), or in Windows-1252 a quotation
// mark at a word's edge or an apostrophe (’) inside.
bool fits(std::string_view bytes, std::size_t i, text_encoding e) {
  const auto b = static_cast<std::uint8_t>(bytes[i]);
  const auto c = single_byte(b, e);
  if (!c) return false;
  const bool after_small = i > 0 && is_small_ascii(bytes[i - 1]);
  if (is_letter(*c)) return !(after_small && is_capital(*c));
  if (e != text_encoding::windows_1252) return false;
  const bool inside =
      i > 0 && is_wordish(bytes[i - 1]) && i + 1 < bytes.size() && is_wordish(bytes[i + 1]);
  return b == 0x92 || (is_windows_quote(b) && !inside);
}

// Votes of the bytes from 0x80 that stand beside a letter: for first where
// the byte fits there in it and not in second.
std::size_t letters_in_words(std::string_view bytes, text_encoding first, text_encoding second) {
  std::size_t votes = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (static_cast<std::uint8_t>(bytes[i]) < 0x80) continue;
    const bool beside_word =
        (i > 0 && is_wordish(bytes[i - 1])) || (i + 1 < bytes.size() && is_wordish(bytes[i + 1]));
    if (beside_word && fits(bytes, i, first) && !fits(bytes, i, second)) ++votes;
  }
  return votes;
}

// Windows-1252 unless the bytes read as letters inside words only in a DOS
// code page; 850 where its letters stand where 437 draws boxes.
text_encoding guessed_single_byte(std::string_view bytes) {
  const bool windows_possible = single_byte_to_utf8(bytes, text_encoding::windows_1252).has_value();
  const std::size_t dos =
      letters_in_words(bytes, text_encoding::cp850, text_encoding::windows_1252);
  const std::size_t windows =
      letters_in_words(bytes, text_encoding::windows_1252, text_encoding::cp850);
  if (windows_possible && dos <= windows) return text_encoding::windows_1252;
  return letters_in_words(bytes, text_encoding::cp850, text_encoding::cp437) > 0
             ? text_encoding::cp850
             : text_encoding::cp437;
}

const char* encoding_label(text_encoding e) {
  switch (e) {
    case text_encoding::utf8: return "UTF-8";
    case text_encoding::utf16: return "UTF-16";
    case text_encoding::windows_1252: return "Windows-1252";
    case text_encoding::cp850: return "DOS-kodsida 850";
    case text_encoding::cp437: return "DOS-kodsida 437";
  }
  return "";
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return out;
}

}  // namespace

std::optional<text_encoding> encoding_named(std::string_view name) {
  const std::string n = lower_ascii(name);
  if (n == "utf-8" || n == "utf8") return text_encoding::utf8;
  if (n == "utf-16" || n == "utf16") return text_encoding::utf16;
  if (n == "windows-1252" || n == "cp1252" || n == "latin1" || n == "latin-1" || n == "iso-8859-1")
    return text_encoding::windows_1252;
  if (n == "cp850" || n == "850" || n == "ibm850" || n == "dos") return text_encoding::cp850;
  if (n == "cp437" || n == "437" || n == "ibm437") return text_encoding::cp437;
  return std::nullopt;
}

std::optional<decoded_text> decode_file_text(std::string_view bytes, bool allow_single_byte,
                                             std::optional<text_encoding> chosen) {
  const bool utf8_marked = bytes.substr(0, utf8_mark.size()) == utf8_mark;
  const bool utf16_marked =
      bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF");
  if (chosen && *chosen != text_encoding::utf8 && *chosen != text_encoding::utf16) {
    auto text = single_byte_to_utf8(bytes, *chosen);
    if (!text) return std::nullopt;
    return decoded_text{std::move(*text), encoding_label(*chosen)};
  }
  if (utf16_marked || chosen == text_encoding::utf16) {
    const bool big_endian = utf16_marked ? bytes[0] == '\xFE' : false;
    auto text = utf16_to_utf8(bytes.substr(utf16_marked ? 2 : 0), big_endian);
    if (!text) return std::nullopt;
    return decoded_text{std::move(*text), "UTF-16"};
  }
  if (utf8_marked) bytes.remove_prefix(utf8_mark.size());
  if (valid_utf8(bytes)) return decoded_text{std::string(bytes), "UTF-8"};
  if (utf8_marked || chosen || !allow_single_byte) return std::nullopt;
  const text_encoding e = guessed_single_byte(bytes);
  auto text = single_byte_to_utf8(bytes, e);
  if (!text) return std::nullopt;
  return decoded_text{std::move(*text), encoding_label(e), true};
}

std::size_t plain_spaces(std::string& utf8) {
  std::string out;
  std::size_t changed = 0;
  std::string_view rest = utf8;
  while (!rest.empty()) {
    const std::string_view before = rest;
    const auto cp = console::next_utf8(rest);
    const bool space = cp && (*cp == 0x00A0 || *cp == 0x1680 || (*cp >= 0x2000 && *cp <= 0x200A) ||
                              *cp == 0x202F || *cp == 0x205F || *cp == 0x3000);
    if (space) {
      out.push_back(' ');
      ++changed;
    } else {
      out.append(before.substr(0, before.size() - rest.size()));
    }
  }
  if (changed) utf8 = std::move(out);
  return changed;
}

cp437_text to_cp437(std::string_view utf8) {
  cp437_text out;
  while (!utf8.empty()) {
    const std::string_view before = utf8;
    const auto cp = console::next_utf8(utf8);
    const std::string original(before.substr(0, before.size() - utf8.size()));
    if (cp && (*cp < 0x20 || *cp == 0x7F)) {
      // A line end inside a spreadsheet cell, a tab: one blank each.
      if (*cp == '\r' && !utf8.empty() && utf8.front() == '\n') utf8.remove_prefix(1);
      out.text.push_back(' ');
      out.changes.push_back({original, " "});
      continue;
    }
    if (cp) {
      // The glyphs of the control bytes (☺ ♪ ◙ ...) are no text: no key
      // types them, and a list file would take ◙ for a line end.
      const auto byte = console::unicode_to_cp437(*cp);
      if (byte && *byte >= 0x20) {
        out.text.push_back(static_cast<char>(*byte));
        continue;
      }
    }
    std::string replacement = "?";
    if (cp) {
      for (const auto& l : look_alikes)
        if (l.code_point == *cp) replacement = l.text;
    }
    out.text += console::utf8_to_cp437(replacement);
    out.changes.push_back({original, replacement});
  }
  return out;
}

std::string to_utf8(const std::string& cp437, const std::string& as_read) {
  if (list_file::as_read_still_holds(cp437, as_read)) return as_read;
  return console::cp437_to_utf8(cp437);
}

}  // namespace verozi::list_formats
