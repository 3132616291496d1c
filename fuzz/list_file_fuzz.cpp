// libFuzzer target for the list file reader and writer.
//
// Any bytes go to the reader; what it accepts must be written and read back
// unchanged. The same bytes, cut into texts and counters, are also taken as a
// list the program could hold: written and read back, it must be equal.
// A difference stops the run like a crash does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "list_file.h"

namespace lf = verozi::list_file;

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The bytes as a list: texts end at a 0 byte, and after each pair of texts
// four bytes give its two counters. Line ends cannot be typed, so they are
// left out of the texts.
std::vector<verozi::question_pair> as_list(std::string_view bytes) {
  std::vector<verozi::question_pair> pairs;
  auto take_text = [&bytes](std::string& out) {
    while (!bytes.empty() && bytes.front() != '\0') {
      if (bytes.front() != '\n') out.push_back(bytes.front());
      bytes.remove_prefix(1);
    }
    if (!bytes.empty()) bytes.remove_prefix(1);
  };
  auto take_counter = [&bytes]() {
    std::uint16_t v = 0;
    for (int i = 0; i < 2 && !bytes.empty(); ++i) {
      v = static_cast<std::uint16_t>(v << 8 | static_cast<std::uint8_t>(bytes.front()));
      bytes.remove_prefix(1);
    }
    return static_cast<std::int16_t>(v);
  };
  while (!bytes.empty() && pairs.size() < static_cast<std::size_t>(verozi::max_pairs)) {
    verozi::question_pair p;
    take_text(p.question);
    take_text(p.answer);
    p.error_count = take_counter();
    p.try_count = take_counter();
    pairs.push_back(p);
  }
  return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const lf::read_result r = lf::parse(bytes);
  if (r.status == lf::read_status::ok) {
    require(r.pairs.size() <= static_cast<std::size_t>(verozi::max_pairs));
    const lf::read_result again = lf::parse(lf::format(r.pairs, r.encoding));
    require(again.status == lf::read_status::ok && again.pairs == r.pairs);
  } else {
    require(r.pairs.empty());
  }

  const auto list = as_list(bytes);
  const lf::read_result back = lf::parse(lf::format(list));
  require(back.status == lf::read_status::ok && back.pairs == list);
  return 0;
}
