// HTML fields of flashcard exports as plain text.
#include "html_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "console/cp437.h"

namespace verozi::list_formats {

namespace {

struct entity {
  std::string_view name;
  char32_t code_point;
};

// The entities editors write for what a keyboard lacks; others are left as
// written, and the report's "?" shows none of them is lost unseen.
constexpr entity entities[] = {
    {"nbsp", 0xA0},    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},
    {"apos", '\''},    {"shy", 0xAD},     {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018},
    {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"hellip", 0x2026},
    {"laquo", 0xAB},   {"raquo", 0xBB},   {"middot", 0xB7},  {"deg", 0xB0},     {"euro", 0x20AC},
    {"times", 0xD7},   {"divide", 0xF7},  {"aring", 0xE5},   {"Aring", 0xC5},   {"auml", 0xE4},
    {"Auml", 0xC4},    {"ouml", 0xF6},    {"Ouml", 0xD6},    {"uuml", 0xFC},    {"Uuml", 0xDC},
    {"euml", 0xEB},    {"iuml", 0xEF},    {"eacute", 0xE9},  {"Eacute", 0xC9},  {"egrave", 0xE8},
    {"ecirc", 0xEA},   {"aacute", 0xE1},  {"agrave", 0xE0},  {"acirc", 0xE2},   {"iacute", 0xED},
    {"oacute", 0xF3},  {"ograve", 0xF2},  {"ocirc", 0xF4},   {"uacute", 0xFA},  {"ugrave", 0xF9},
    {"ntilde", 0xF1},  {"Ntilde", 0xD1},  {"ccedil", 0xE7},  {"szlig", 0xDF},   {"aelig", 0xE6},
    {"oslash", 0xF8},  {"iexcl", 0xA1},
};

// The tags that end a line or a block on the card: a blank between words.
constexpr std::array<std::string_view, 14> breaking_tags = {
    "br", "div", "p", "li", "tr", "td", "th", "hr", "h1", "h2", "h3", "h4", "ul", "ol"};

// The tags flashcard programs' editors write, for telling HTML from text.
constexpr std::array<std::string_view, 12> editor_tags = {"br", "div", "span", "b",   "i",   "u",
                                                          "p",  "img", "font", "sub", "sup", "hr"};

// A sound's file name is no longer; the bound keeps a text of many
// "[sound:" from being read again and again to its end.
constexpr std::size_t max_sound_reference = 512;

bool is_alpha(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return out;
}

// An entity at the start of text ("&amp;..."): its character and length.
struct entity_found {
  char32_t code_point = 0;
  std::size_t length = 0;
};

entity_found entity_at(std::string_view text) {
  // No entity is longer: a look further would make a long text of '&' slow.
  const auto semicolon = text.substr(0, 11).find(';');
  if (text.size() < 3 || text[0] != '&' || semicolon == std::string_view::npos) return {};
  const std::string_view body = text.substr(1, semicolon - 1);
  if (!body.empty() && body[0] == '#') {
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    std::uint32_t value = 0;
    const auto r =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (digits.empty() || r.ec != std::errc{} || r.ptr != digits.data() + digits.size() ||
        value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      return {};
    return {value, semicolon + 1};
  }
  for (const auto& e : entities)
    if (e.name == body) return {e.code_point, semicolon + 1};
  return {};
}

struct tag_found {
  std::string name;  // lower case, without the slash of a closing tag
  std::string text;  // the whole tag, attributes included
  std::size_t length = 0;
};

// A tag at the start of text ("<br>", "</div>", "<img src=...>", "<!-- -->").
tag_found tag_at(std::string_view text) {
  if (text.size() < 3 || text[0] != '<') return {};
  if (text.substr(0, 4) == "<!--") {
    const auto end = text.find("-->", 4);
    if (end == std::string_view::npos) return {};
    return {"!--", std::string(text.substr(0, end + 3)), end + 3};
  }
  std::size_t i = text[1] == '/' ? 2 : 1;
  const std::size_t name_start = i;
  while (i < text.size() &&
         (is_alpha(text[i]) || (i > name_start && text[i] >= '0' && text[i] <= '9')))
    ++i;
  if (i == name_start) return {};
  if (i < text.size() && text[i] != '>' && text[i] != ' ' && text[i] != '/' && text[i] != '\t' &&
      text[i] != '\n' && text[i] != '\r')
    return {};
  // Quotes may hold a '>' of their own; a '<' outside them ends the search,
  // as no tag holds one, and so a text of many '<' is read in one pass.
  char quote = 0;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (quote) {
      if (text[j] == quote) quote = 0;
    } else if (text[j] == '"' || text[j] == '\'') {
      quote = text[j];
    } else if (text[j] == '<') {
      return {};
    } else if (text[j] == '>') {
      return {lower(text.substr(name_start, i - name_start)), std::string(text.substr(0, j + 1)),
              j + 1};
    }
  }
  return {};
}

bool is_answer_rule(const tag_found& tag) {
  if (tag.name != "hr") return false;
  std::string t = lower(tag.text);
  t.erase(std::remove(t.begin(), t.end(), '"'), t.end());
  t.erase(std::remove(t.begin(), t.end(), '\''), t.end());
  return t.find("id=answer") != std::string::npos;
}

// The part of a card's back after the rule that ends its copy of the front.
std::string_view answer_part(std::string_view html) {
  for (std::size_t i = html.find('<'); i != std::string_view::npos; i = html.find('<', i + 1)) {
    const tag_found tag = tag_at(html.substr(i));
    if (is_answer_rule(tag)) return html.substr(i + tag.length);
  }
  return html;
}

}  // namespace

html_text text_of_html(std::string_view html) {
  html_text out;
  const std::string_view whole = html;
  html = answer_part(html);
  out.changed = html.size() != whole.size();
  std::size_t i = 0;
  while (i < html.size()) {
    const std::string_view rest = html.substr(i);
    if (rest[0] == '<') {
      const tag_found tag = tag_at(rest);
      if (tag.length > 0) {
        if (tag.name == "img") out.image = true;
        if (std::find(breaking_tags.begin(), breaking_tags.end(), tag.name) != breaking_tags.end())
          out.text.push_back(' ');
        out.changed = true;
        i += tag.length;
        continue;
      }
    } else if (rest[0] == '&') {
      const entity_found e = entity_at(rest);
      if (e.length > 0) {
        console::append_utf8(out.text, e.code_point);
        out.changed = true;
        i += e.length;
        continue;
      }
    } else if (rest.substr(0, 7) == "[sound:") {
      const auto end = rest.substr(0, max_sound_reference).find(']');
      if (end != std::string_view::npos) {
        out.changed = true;
        i += end + 1;
        continue;
      }
    }
    // HTML shows a line end or a tab as a blank, and so does the card.
    const bool white = rest[0] == '\n' || rest[0] == '\r' || rest[0] == '\t';
    out.text.push_back(white ? ' ' : rest[0]);
    ++i;
  }
  return out;
}

bool looks_like_html(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest[0] == '&' && entity_at(rest).length > 0) return true;
    if (rest.substr(0, 7) == "[sound:" &&
        rest.substr(0, max_sound_reference).find(']') != std::string_view::npos)
      return true;
    if (rest[0] != '<') continue;
    const tag_found tag = tag_at(rest);
    if (tag.length > 0 &&
        std::find(editor_tags.begin(), editor_tags.end(), tag.name) != editor_tags.end())
      return true;
  }
  return false;
}

}  // namespace verozi::list_formats
