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

std::optional<std::string> windows_1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto b = static_cast<std::uint8_t>(ch);
    char32_t c = b;
    if (b >= 0x80 && b < 0xA0) {
      c = windows_1252_high[b - 0x80];
      if (c == 0) return std::nullopt;
    }
    console::append_utf8(out, c);
  }
  return out;
}

}  // namespace

std::optional<decoded_text> decode_file_text(std::string_view bytes, bool allow_windows_1252) {
  if (bytes.substr(0, utf8_mark.size()) == utf8_mark) {
    bytes.remove_prefix(utf8_mark.size());
    if (!valid_utf8(bytes)) return std::nullopt;
    return decoded_text{std::string(bytes), "UTF-8"};
  }
  if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    auto text = utf16_to_utf8(bytes.substr(2), bytes[0] == '\xFE');
    if (!text) return std::nullopt;
    return decoded_text{std::move(*text), "UTF-16"};
  }
  if (valid_utf8(bytes)) return decoded_text{std::string(bytes), "UTF-8"};
  if (!allow_windows_1252) return std::nullopt;
  auto text = windows_1252_to_utf8(bytes);
  if (!text) return std::nullopt;
  return decoded_text{std::move(*text), "Windows-1252"};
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
