// KVTML 1, the vocabulary trainers' XML before 2007, which their programs
// still read.
//
// Each e element is an entry: its o element the original, its t elements
// the translations, in the order of the file's columns (o is the first). The
// language codes (l attributes) are written on the first entry that has
// them. An entry's m attribute names its lesson by the number of a desc in
// the lesson element. A translation keeps the counters of both ways as
// "from;to": c the tries, b the errors, from meaning the original asked and
// the translation answered.
#include <optional>
#include <unordered_map>

#include "kvtml_reading.h"

namespace verozi::list_formats {

namespace {

// The text of o or t: only their own text, not that of the elements inside
// (conjugations, comparisons), without the blanks and line ends around it.
std::string own_text(const pugi::xml_node& node) {
  std::string text;
  for (const auto child : node.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      text += child.value();
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The columns of an entry: its o, then its t elements.
std::vector<pugi::xml_node> columns_of(const pugi::xml_node& entry) {
  std::vector<pugi::xml_node> out{entry.child("o")};
  for (const auto t : entry.children("t")) out.push_back(t);
  return out;
}

// One way of a "from;to" counter.
std::optional<std::string> counter_way(const pugi::xml_node& node, const char* name, bool from) {
  const auto attribute = node.attribute(name);
  if (!attribute) return std::nullopt;
  const std::string value = attribute.as_string();
  const auto semicolon = value.find(';');
  if (semicolon == std::string::npos) return from ? std::optional(value) : std::nullopt;
  return from ? value.substr(0, semicolon) : value.substr(semicolon + 1);
}

// The counters of the pair, where the file has them for its way: only the
// original and one translation keep counters between them.
void take_counters(const std::vector<pugi::xml_node>& cols, kvtml_columns columns, found_pair& p) {
  const bool from = columns.question == 1;
  if (!from && columns.answer != 1) return;
  const std::size_t translation =
      static_cast<std::size_t>(from ? columns.answer : columns.question);
  if (translation > cols.size()) return;
  const pugi::xml_node t = cols[translation - 1];
  auto tries = counter_way(t, "c", from);
  if (!tries) return;
  // A translation never answered wrong has no b.
  p.errors = counter_way(t, "b", from).value_or("0");
  p.tries = std::move(tries);
}

// The lessons by the numbers entries name them by, in the file's order.
class lesson_numbers {
 public:
  lesson_numbers(const pugi::xml_node& root, read_result& out) : out_(out) {
    for (const auto desc : root.child("lesson").children("desc")) {
      const std::string no = desc.attribute("no").as_string();
      if (no.empty() || positions_.contains(no)) continue;
      std::string name = own_text(desc);
      if (name.empty()) name = "lektion " + no;
      positions_.emplace(no, out_.lessons.size());
      out_.lessons.push_back({std::move(name), 0});
    }
  }
  // The position of the lesson an entry's m names; none for no lesson (0, or
  // no m). A number no desc names is a lesson of that number.
  std::optional<std::size_t> of(const pugi::xml_node& entry) {
    const std::string m = entry.attribute("m").as_string();
    if (m.empty() || m == "0") return std::nullopt;
    const auto [it, is_new] = positions_.try_emplace(m, out_.lessons.size());
    if (is_new) out_.lessons.push_back({"lektion " + m, 0});
    return it->second;
  }

 private:
  read_result& out_;
  std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace

void read_kvtml1(const pugi::xml_node& root, const line_table& lines, kvtml_columns columns,
                 read_result& out) {
  std::vector<pugi::xml_node> entries;
  for (const auto e : root.children("e")) {
    if (entries.size() == max_found_pairs) {
      out.error = too_many_entries(entries.size() + 1);
      return;
    }
    entries.push_back(e);
  }
  if (entries.empty()) {
    out.what = "KVTML 1";
    return;
  }
  std::vector<std::string> codes;
  for (const auto& e : entries) {
    const auto cols = columns_of(e);
    if (cols.size() > codes.size()) codes.resize(cols.size());
    for (std::size_t i = 0; i < cols.size(); ++i)
      if (codes[i].empty()) codes[i] = cols[i].attribute("l").as_string();
  }
  if (out.error = languages_outside(codes.size(), columns); !out.error.empty()) return;
  auto language = [&](int column) {
    const std::string& code = codes[static_cast<std::size_t>(column - 1)];
    return code.empty() ? "språk " + std::to_string(column) : code;
  };
  out.what =
      "KVTML 1, frågor på " + language(columns.question) + ", svar på " + language(columns.answer);

  // The pairs lesson by lesson, in the order of the lessons, then those of
  // no lesson, as KVTML 2's are.
  lesson_numbers lessons(root, out);
  std::vector<std::vector<found_pair>> by_lesson;
  std::vector<found_pair> outside;
  for (const auto& e : entries) {
    const auto cols = columns_of(e);
    found_pair p;
    p.line = lines.line_of(e.offset_debug());
    const auto q = static_cast<std::size_t>(columns.question);
    const auto a = static_cast<std::size_t>(columns.answer);
    if (q <= cols.size()) p.question = own_text(cols[q - 1]);
    if (a <= cols.size()) p.answer = own_text(cols[a - 1]);
    take_counters(cols, columns, p);
    const auto lesson = lessons.of(e);
    if (!lesson) {
      outside.push_back(std::move(p));
      continue;
    }
    p.lessons = {*lesson};
    ++out.lessons[*lesson].pairs;
    if (by_lesson.size() <= *lesson) by_lesson.resize(*lesson + 1);
    by_lesson[*lesson].push_back(std::move(p));
  }
  for (auto& pairs : by_lesson)
    for (auto& p : pairs) out.pairs.push_back(std::move(p));
  for (auto& p : outside) out.pairs.push_back(std::move(p));
  // Lessons no entry names are no part a teacher can choose.
  std::vector<std::size_t> kept_position(out.lessons.size());
  std::vector<lesson> kept;
  for (std::size_t i = 0; i < out.lessons.size(); ++i) {
    kept_position[i] = kept.size();
    if (out.lessons[i].pairs > 0) kept.push_back(out.lessons[i]);
  }
  for (auto& p : out.pairs)
    for (auto& l : p.lessons) l = kept_position[l];
  out.lessons = std::move(kept);
}

}  // namespace verozi::list_formats
