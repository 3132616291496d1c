// KVTML 2, the vocabulary trainers' XML since 2007.
//
// An entry holds one translation per language (identifier); the chosen two
// become question and answer. Lessons (containers, nested at will) give the
// order; entries no lesson names follow in the order of the file. The grade of
// the answer's translation, seen from the question's language, holds the
// counters.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "kvtml_reading.h"

namespace verozi::list_formats {

namespace {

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
  bool too_many_places = false;                   // see max_lesson_places
};

// A pair in a lesson, and in those around it, is a place; real files have a
// few per pair. Far more (ten thousand entries of one id in thousands of
// lessons) is a hostile file, refused before it takes the memory and time.
constexpr std::size_t max_lesson_places = 16 * max_found_pairs;

// A lesson is a container; Parley's early files wrote a lesson element that
// names its entries by entryid elements.
bool is_lesson(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  return name == "container" || name == "lesson";
}
bool is_reference(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  return name == "entry" || name == "entryid";
}
std::string reference_id(const pugi::xml_node& node) {
  if (std::string_view(node.name()) == "entryid") return node.text().as_string();
  return node.attribute("id").as_string();
}

class lesson_walk {
 public:
  explicit lesson_walk(const pugi::xml_node& root) {
    // Entries that share an id are all taken where a lesson names it.
    for (const auto entry : root.child("entries").children("entry")) {
      all_.push_back(entry);
      const auto [at, is_new] =
          id_positions_.try_emplace(entry.attribute("id").as_string(), entries_of_id_.size());
      if (is_new) entries_of_id_.emplace_back();
      entries_of_id_[at->second].push_back(entry);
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
      for (auto c = node.last_child(); c; c = c.previous_sibling())
        if (is_lesson(c) || is_reference(c)) stack.emplace_back(c, holder);
    };
    push_children(lessons, none);
    while (!stack.empty() && !order_.too_many_places) {
      const auto [node, holder] = stack.back();
      stack.pop_back();
      if (is_reference(node)) {
        if (holder != none) take(reference_id(node), holder);
      } else if (holder != none && containers_[holder].depth >= deepest_lesson) {
        push_children(node, holder);
      } else {
        const std::size_t depth = holder == none ? 1 : containers_[holder].depth + 1;
        containers_.push_back({node, holder, depth});
        push_children(node, containers_.size() - 1);
      }
    }
  }

  // Files the entries of an id under the lesson holder and those around it.
  // Each id is filed once per lesson, so that the work grows with the places
  // filed, which are bounded.
  void take(const std::string& id, std::size_t holder) {
    const auto it = id_positions_.find(id);
    if (it == id_positions_.end()) return;
    for (std::size_t c = holder; c != none; c = containers_[c].parent) {
      const std::size_t lesson = lesson_of(c);
      if (!filed_.insert(key(it->second, lesson)).second) continue;
      for (const auto entry : entries_of_id_[it->second]) {
        const auto [at, is_new] = taken_.try_emplace(entry.hash_value(), order_.entries.size());
        if (is_new) {
          order_.entries.push_back(entry);
          order_.lessons.emplace_back();
        }
        order_.lessons[at->second].push_back(lesson);
        if (++places_ > max_lesson_places) {
          order_.too_many_places = true;
          return;
        }
      }
    }
  }

  static std::uint64_t key(std::size_t a, std::size_t b) {
    return (static_cast<std::uint64_t>(a) << 32) ^ static_cast<std::uint64_t>(b);
  }

  // A lesson inside another is named by both: "Kapitel 1/Djur". Lessons of
  // one name are one lesson, as --lesson can name only one of them.
  std::size_t lesson_of(std::size_t c) {
    if (containers_[c].lesson != none) return containers_[c].lesson;
    std::string name = containers_[c].node.child("name").text().as_string();
    if (name.empty()) name = "utan namn";
    if (const std::size_t parent = containers_[c].parent; parent != none)
      name = order_.names[lesson_of(parent)] + "/" + name;
    const auto [at, is_new] = lesson_positions_.try_emplace(name, order_.names.size());
    if (is_new) order_.names.push_back(std::move(name));
    containers_[c].lesson = at->second;
    return at->second;
  }

  std::vector<pugi::xml_node> all_;
  std::unordered_map<std::string, std::size_t> id_positions_;
  std::vector<std::vector<pugi::xml_node>> entries_of_id_;
  std::unordered_set<std::uint64_t> filed_;                        // an id and a lesson
  std::unordered_map<std::string, std::size_t> lesson_positions_;  // by name
  std::size_t places_ = 0;
  std::vector<container> containers_;
  std::unordered_map<std::size_t, std::size_t> taken_;  // an entry's node to its place
  lesson_order order_;
};

}  // namespace

void read_kvtml2(const pugi::xml_node& root, const line_table& lines, kvtml_columns columns,
                 read_result& out) {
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
  if (out.error = languages_outside(ids.size(), columns); !out.error.empty()) return;
  const std::string& question_id = ids[static_cast<std::size_t>(columns.question - 1)];
  const std::string& answer_id = ids[static_cast<std::size_t>(columns.answer - 1)];
  const std::string version = root.attribute("version").as_string();
  out.what = "KVTML " + (version.empty() ? std::string("2") : version) + ", frågor på " +
             names[static_cast<std::size_t>(columns.question - 1)] + ", svar på " +
             names[static_cast<std::size_t>(columns.answer - 1)];

  const auto entries = root.child("entries").children("entry");
  if (out.error =
          too_many_entries(static_cast<std::size_t>(std::distance(entries.begin(), entries.end())));
      !out.error.empty())
    return;
  lesson_order order = lesson_walk(root).order();
  if (order.too_many_places) {
    out.error = "filen sätter poster i lektioner mer än " + std::to_string(max_lesson_places) +
                " gånger; det är ingen ordlista";
    return;
  }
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
}

}  // namespace verozi::list_formats
