// KVTML 2 through pugixml: the vocabulary trainers' XML.
//
// An entry holds one translation per language (identifier); the chosen two
// become question and answer. Lessons (containers, nested at will) give the
// order; entries no lesson names follow in the order of the file. The grade of
// the answer's translation, seen from the question's language, holds the
// counters.
#include <algorithm>
#include <pugixml.hpp>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "console/cp437.h"
#include "list_formats.h"
#include "text_encoding.h"

namespace verozi::list_formats {

namespace {

// Line numbers for offsets into the file.
class line_table {
 public:
  explicit line_table(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '\n') ends_.push_back(i);
  }
  std::size_t line_of(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    return static_cast<std::size_t>(
               std::lower_bound(ends_.begin(), ends_.end(), static_cast<std::size_t>(offset)) -
               ends_.begin()) +
           1;
  }

 private:
  std::vector<std::size_t> ends_;
};

std::string text_of(const pugi::xml_node& translation) {
  return translation.child("text").text().as_string();
}

// A counter of a grade, written as an element (as KVTML 2 does) or an attribute.
std::optional<std::string> grade_value(const pugi::xml_node& grade, const char* name) {
  if (const auto child = grade.child(name)) return std::string(child.text().as_string());
  if (const auto attribute = grade.attribute(name)) return std::string(attribute.as_string());
  return std::nullopt;
}

// Lessons inside lessons deeper than this are taken as part of the lesson at
// this depth: no teacher nests so deep, and a hostile file's names stay short.
constexpr std::size_t deepest_lesson = 8;

// The entries in the order the lessons give them, depth first, each once,
// with the lessons that name each; then those no lesson names.
struct lesson_order {
  std::vector<pugi::xml_node> entries;
  std::vector<std::vector<std::size_t>> lessons;  // of each entry: positions in names
  std::vector<std::string> names;                 // the lessons, as first met
};

class lesson_walk {
 public:
  explicit lesson_walk(const pugi::xml_node& root) {
    for (const auto entry : root.child("entries").children("entry")) {
      all_.push_back(entry);
      by_id_.emplace(entry.attribute("id").as_string(), entry);
    }
    walk(root.child("lessons"));
    for (const auto entry : all_) {
      if (taken_.contains(entry.hash_value())) continue;
      order_.entries.push_back(entry);
      order_.lessons.emplace_back();
    }
  }
  lesson_order&& order() && { return std::move(order_); }

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);
  struct container {
    pugi::xml_node node;
    std::size_t parent = none;
    std::size_t depth = 1;
    std::size_t lesson = none;  // position in the order's names, once named
  };

  void walk(const pugi::xml_node& lessons) {
    // A stack of its own: a hostile file may nest containers without end.
    std::vector<std::pair<pugi::xml_node, std::size_t>> stack;
    auto push_children = [&](const pugi::xml_node& node, std::size_t holder) {
      for (auto c = node.last_child(); c; c = c.previous_sibling()) {
        const std::string_view name = c.name();
        if (name == "entry" || name == "container") stack.emplace_back(c, holder);
      }
    };
    push_children(lessons, none);
    while (!stack.empty()) {
      const auto [node, holder] = stack.back();
      stack.pop_back();
      if (std::string_view(node.name()) == "entry") {
        if (holder != none) take(node.attribute("id").as_string(), holder);
      } else if (holder != none && containers_[holder].depth >= deepest_lesson) {
        push_children(node, holder);
      } else {
        const std::size_t depth = holder == none ? 1 : containers_[holder].depth + 1;
        containers_.push_back({node, holder, depth});
        push_children(node, containers_.size() - 1);
      }
    }
  }

  void take(const std::string& id, std::size_t holder) {
    const auto it = by_id_.find(id);
    if (it == by_id_.end()) return;
    const auto [at, is_new] = taken_.try_emplace(it->second.hash_value(), order_.entries.size());
    if (is_new) {
      order_.entries.push_back(it->second);
      order_.lessons.emplace_back();
    }
    auto& lessons = order_.lessons[at->second];
    for (std::size_t c = holder; c != none; c = containers_[c].parent) {
      const std::size_t lesson = lesson_of(c);
      if (std::find(lessons.begin(), lessons.end(), lesson) == lessons.end())
        lessons.push_back(lesson);
    }
  }

  // A lesson inside another is named by both: "Kapitel 1/Djur".
  std::size_t lesson_of(std::size_t c) {
    if (containers_[c].lesson != none) return containers_[c].lesson;
    std::string name = containers_[c].node.child("name").text().as_string();
    if (name.empty()) name = "utan namn";
    if (const std::size_t parent = containers_[c].parent; parent != none)
      name = order_.names[lesson_of(parent)] + "/" + name;
    containers_[c].lesson = order_.names.size();
    order_.names.push_back(std::move(name));
    return containers_[c].lesson;
  }

  std::vector<pugi::xml_node> all_;
  std::unordered_map<std::string, pugi::xml_node> by_id_;
  std::vector<container> containers_;
  std::unordered_map<std::size_t, std::size_t> taken_;  // an entry's node to its place
  lesson_order order_;
};

}  // namespace

read_result read_kvtml(std::string_view bytes, kvtml_columns columns) {
  read_result out;
  if (bytes.size() > max_input_bytes) {
    out.error = "filen är större än " + std::to_string(max_input_bytes >> 20) +
                " MB; det är ingen ordlista";
    return out;
  }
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
  if (!version.empty() && version[0] != '2') {
    out.error = "KVTML " + version + " läses inte; spara listan som KVTML 2";
    return out;
  }

  std::vector<std::string> ids, names;
  for (const auto identifier : root.child("identifiers").children("identifier")) {
    ids.push_back(identifier.attribute("id").as_string());
    names.push_back(identifier.child("name").text().as_string());
  }
  const int largest = std::max(columns.question, columns.answer);
  if (ids.empty()) {
    // Without a list of languages the translations' ids count from 0.
    for (int i = 0; i < largest; ++i) {
      ids.push_back(std::to_string(i));
      names.push_back("språk " + std::to_string(i + 1));
    }
  }
  if (largest > static_cast<int>(ids.size())) {
    out.error = "filen har " + std::to_string(ids.size()) + " språk; --columns " +
                std::to_string(columns.question) + "," + std::to_string(columns.answer) +
                " pekar utanför dem";
    return out;
  }
  const std::string& question_id = ids[static_cast<std::size_t>(columns.question - 1)];
  const std::string& answer_id = ids[static_cast<std::size_t>(columns.answer - 1)];
  out.what = "KVTML " + (version.empty() ? std::string("2") : version) + ", frågor på " +
             names[static_cast<std::size_t>(columns.question - 1)] + ", svar på " +
             names[static_cast<std::size_t>(columns.answer - 1)];

  lesson_order order = lesson_walk(root).order();
  for (const auto& name : order.names) out.lessons.push_back({name, 0});
  for (std::size_t i = 0; i < order.entries.size(); ++i) {
    const pugi::xml_node entry = order.entries[i];
    found_pair p;
    p.lessons = std::move(order.lessons[i]);
    for (const std::size_t l : p.lessons) ++out.lessons[l].pairs;
    p.line = lines.line_of(entry.offset_debug());
    pugi::xml_node answer;
    for (const auto translation : entry.children("translation")) {
      const std::string id = translation.attribute("id").as_string();
      if (id == question_id) p.question = text_of(translation);
      if (id == answer_id) {
        p.answer = text_of(translation);
        answer = translation;
      }
    }
    for (const auto grade : answer.children("grade")) {
      const auto from = grade.attribute("fromid");
      if (from && question_id != from.as_string()) continue;
      auto errors = grade_value(grade, "errorcount");
      auto tries = grade_value(grade, "count");
      if (errors && tries) {
        p.errors = std::move(errors);
        p.tries = std::move(tries);
      }
      break;
    }
    out.pairs.push_back(std::move(p));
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
  const std::string title(title_utf8);
  auto information = root.append_child("information");
  information.append_child("generator").text() = "verozi";
  information.append_child("title").text() = title.c_str();
  auto identifiers = root.append_child("identifiers");
  const char* language_names[] = {"Fråga", "Svar"};
  for (int i = 0; i < 2; ++i) {
    auto identifier = identifiers.append_child("identifier");
    identifier.append_attribute("id") = i;
    identifier.append_child("name").text() = language_names[i];
  }
  auto entries = root.append_child("entries");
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
