// KVTML through pugixml: which version a file is, and the writer (KVTML 2).
#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

#include "kvtml_reading.h"
#include "text_encoding.h"

namespace verozi::list_formats {

// The offsets are stored in ascending order, which the binary search in line_of relies on.
line_table::line_table(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') ends_.push_back(i);
}

std::size_t line_table::line_of(std::ptrdiff_t offset) const {
  if (offset < 0) return 0;
  return static_cast<std::size_t>(
             std::lower_bound(ends_.begin(), ends_.end(), static_cast<std::size_t>(offset)) -
             ends_.begin()) +
         1;
}

// Exactly max_found_pairs entries still pass. read_kvtml1 stops collecting at that limit and hands
// in one more than it holds to get the message.
std::string too_many_entries(std::size_t entries) {
  if (entries <= max_found_pairs) return {};
  return "filen har mer än " + std::to_string(max_found_pairs) + " poster; dela upp den";
}

// The larger column decides for both: with 2 languages, columns 2 and 1 pass while 1 and 3 are
// refused. The readers index with column - 1 afterwards, so both columns must already be at least
// 1.
std::string languages_outside(std::size_t languages, kvtml_columns columns) {
  if (static_cast<std::size_t>(std::max(columns.question, columns.answer)) <= languages) return {};
  return "filen har " + std::to_string(languages) + " språk; --columns " +
         std::to_string(columns.question) + "," + std::to_string(columns.answer) +
         " pekar utanför dem";
}

namespace {

// KVTML 1 has no version attribute (or one of 1.x) and its entries are e
// elements; a file without a version but with KVTML 2's entries is taken as
// KVTML 2, as before.
bool is_kvtml1(const pugi::xml_node& root) {
  const std::string version = root.attribute("version").as_string();
  if (!version.empty()) return version[0] == '1';
  return !root.child("entries") && !root.child("identifiers");
}

// kvoctrain wrote a prolog that XML does not allow and pugixml refuses: the
// declaration in small letters (<!doctype kvtml system ...>), and its comment
// closed by "--", a line end and ">". Before the kvtml element both are made
// XML, every byte kept in its line so that line numbers hold.
std::string_view kvoctrain_prolog_mended(std::string_view bytes, std::string& mended) {
  // Without a kvtml element find gives npos, which min turns into the size, so the whole file
  // counts as prolog.
  const std::size_t root = std::min(bytes.find("<kvtml"), bytes.size());
  // Offsets are found in bytes but applied to mended, so each replacement must be exactly as long
  // as what it replaces. The copy is made at the first replacement; a file that needs none is not
  // copied.
  auto mend = [&](std::size_t at, std::size_t length, const std::string& by) {
    if (mended.empty()) mended.assign(bytes);
    mended.replace(at, length, by);
  };
  if (const auto at = bytes.substr(0, root).find("<!doctype"); at != std::string_view::npos)
    mend(at, 9, "<!DOCTYPE");
  // A comment ends at the first "--" that blanks and a ">" follow; one that
  // never ends is left for the parser to report.
  std::size_t open = bytes.find("<!--");
  while (open < root) {
    // Stays at root when no close is found, which ends the outer loop.
    std::size_t end = root;
    for (auto close = bytes.find("--", open + 4); close < root;
         close = bytes.find("--", close + 1)) {
      const auto gt = bytes.find_first_not_of(" \t\r\n", close + 2);
      // In "--->" the first "--" is followed by "-" and passed over; the next, one byte on, closes
      // the comment.
      if (gt >= root || bytes[gt] != '>') continue;
      // The blanks move behind the ">": "--", line feed, ">" becomes "-->", line feed. Length and
      // number of line feeds stay the same.
      if (gt != close + 2)
        mend(close + 2, gt - close - 1, ">" + std::string(bytes.substr(close + 2, gt - close - 2)));
      end = gt + 1;
      break;
    }
    open = bytes.find("<!--", end);
  }
  return mended.empty() ? bytes : std::string_view(mended);
}

}  // namespace

read_result read_kvtml(std::string_view bytes, kvtml_columns columns) {
  read_result out;
  if (bytes.size() > max_input_bytes) {
    out.error = "filen är större än " + std::to_string(max_input_bytes >> 20) +
                " MB; det är ingen ordlista";
    return out;
  }
  // The returned view may point into this string, so it has to live as long as bytes is used.
  std::string mended;
  bytes = kvoctrain_prolog_mended(bytes, mended);
  const line_table lines(bytes);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    out.error = "rad " + std::to_string(lines.line_of(parsed.offset)) + ": ingen giltig XML (" +
                parsed.description() + ")";
    return out;
  }
  const pugi::xml_node root = doc.child("kvtml");
  if (!root) {
    out.error = "ingen KVTML-fil (inget kvtml-element)";
    return out;
  }
  const std::string version = root.attribute("version").as_string();
  if (!version.empty() && version[0] != '1' && version[0] != '2') {
    out.error = "KVTML " + version + " läses inte; spara listan som KVTML 2";
    return out;
  }
  if (is_kvtml1(root)) read_kvtml1(root, lines, columns, out);
  else read_kvtml2(root, lines, columns, out);
  // An error leaves no pairs or lessons beside it, though what may still hold the reader's
  // description.
  if (!out.error.empty()) {
    out.pairs.clear();
    out.lessons.clear();
  }
  return out;
}

std::string write_kvtml(const std::vector<question_pair>& pairs, std::string_view title_utf8) {
  pugi::xml_document doc;
  auto declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  auto root = doc.append_child("kvtml");
  root.append_attribute("version") = "2.0";
  // pugixml takes zero-terminated strings, which a string_view does not promise to be.
  const std::string title(title_utf8);
  auto information = root.append_child("information");
  information.append_child("generator").text() = "verozi";
  information.append_child("title").text() = title.c_str();
  auto identifiers = root.append_child("identifiers");
  // Their positions become the ids 0 and 1 that the translations below use, so read_kvtml with
  // columns 1 and 2 gets question and answer back.
  const char* language_names[] = {"Fråga", "Svar"};
  for (int i = 0; i < 2; ++i) {
    auto identifier = identifiers.append_child("identifier");
    identifier.append_attribute("id") = i;
    identifier.append_child("name").text() = language_names[i];
  }
  auto entries = root.append_child("entries");
  // One lesson named by the title refers to every entry by id, in the order of pairs, and the
  // KVTML 2 reader takes its order from there.
  auto lesson = root.append_child("lessons").append_child("container");
  lesson.append_child("name").text() = title.c_str();
  lesson.append_child("inpractice").text() = "true";
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto& p = pairs[i];
    auto entry = entries.append_child("entry");
    entry.append_attribute("id") = static_cast<unsigned>(i);
    auto question = entry.append_child("translation");
    question.append_attribute("id") = 0;
    question.append_child("text").text() = to_utf8(p.question, p.question_as_read).c_str();
    auto answer = entry.append_child("translation");
    answer.append_attribute("id") = 1;
    answer.append_child("text").text() = to_utf8(p.answer, p.answer_as_read).c_str();
    // The grade sits on the answer with fromid 0, the question's id, where read_kvtml2 looks for
    // it. Without tries or errors none is written, and the pair reads back with no counters.
    if (p.try_count != 0 || p.error_count != 0) {
      auto grade = answer.append_child("grade");
      grade.append_attribute("fromid") = 0;
      grade.append_child("currentgrade").text() = 0;
      grade.append_child("count").text() = p.try_count;
      grade.append_child("errorcount").text() = p.error_count;
    }
    lesson.append_child("entry").append_attribute("id") = static_cast<unsigned>(i);
  }
  std::ostringstream bytes;
  doc.save(bytes, "  ", pugi::format_default, pugi::encoding_utf8);
  return bytes.str();
}

}  // namespace verozi::list_formats
