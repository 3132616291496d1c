// libFuzzer targets for the readers of other programs' lists: built once as
// delimited_fuzz (CSV and TSV; the first byte chooses, and whether the first
// row is a header is left to the reader or decided as --header and
// --no-header do) and once as kvtml_fuzz.
//
// Any bytes go to the reader: flashcard exports' headers, HTML fields and
// their conversion, code pages included (the seeds hold such files). What it
// makes into list pairs must fit a list file, and written out in the same
// format and read back, must be the same pairs (for TSV without the counters
// it does not carry; for CSV only where no text looks like HTML, as such a
// cell is made text when read). A difference stops the run like a crash does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "html_text.h"
#include "list_file.h"
#include "list_formats.h"
#include "text_encoding.h"

namespace lf = verozi::list_formats;

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// The round trip needs no capitals.
std::string unchanged(const std::string& text) { return text; }

lf::read_result read(std::string_view bytes, lf::format f, const lf::delimited_options& o = {}) {
  return f == lf::format::kvtml ? lf::read_kvtml(bytes, {}) : lf::read_delimited(bytes, f, o);
}

bool any_html(const std::vector<verozi::question_pair>& pairs) {
  for (const auto& p : pairs)
    if (lf::looks_like_html(lf::to_utf8(p.question, p.question_as_read)) ||
        lf::looks_like_html(lf::to_utf8(p.answer, p.answer_as_read)))
      return true;
  return false;
}

std::string write(const std::vector<verozi::question_pair>& pairs, lf::format f) {
  switch (f) {
    case lf::format::csv: return lf::write_csv(pairs);
    case lf::format::tsv: return lf::write_tsv(pairs);
    case lf::format::kvtml: break;
  }
  return lf::write_kvtml(pairs, "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
#ifdef FUZZ_KVTML
  const lf::format f = lf::format::kvtml;
  const lf::delimited_options options;
#else
  if (bytes.empty()) return 0;
  const lf::format f = bytes[0] & 1 ? lf::format::tsv : lf::format::csv;
  lf::delimited_options options;
  if (bytes[0] & 2) options.header = (bytes[0] & 4) != 0;
  bytes.remove_prefix(1);
#endif
  const lf::read_result r = read(bytes, f, options);
  if (!r.error.empty()) {
    require(r.pairs.empty());
    return 0;
  }
  const lf::checked_list list = lf::checked_pairs(r.pairs, unchanged, false);
  require(list.pairs.size() + list.skipped == r.pairs.size());
  for (const auto& p : list.pairs) {
    require(!p.question.empty() && !p.answer.empty());
    require(p.question.size() <= lf::max_text_length && p.answer.size() <= lf::max_text_length);
  }
  // Each list of 200 is a list file the program reads back unchanged.
  for (std::size_t from = 0; from < list.pairs.size(); from += verozi::max_pairs) {
    const std::vector<verozi::question_pair> part(
        list.pairs.begin() + static_cast<std::ptrdiff_t>(from),
        list.pairs.begin() +
            static_cast<std::ptrdiff_t>(std::min(list.pairs.size(), from + verozi::max_pairs)));
    const auto back = verozi::list_file::parse(verozi::list_file::format(part));
    require(back.status == verozi::list_file::read_status::ok && back.pairs == part);
  }

  if (f == lf::format::csv && any_html(list.pairs)) return 0;
  const lf::read_result again = read(write(list.pairs, f), f);
  require(again.error.empty());
  const lf::checked_list list_again = lf::checked_pairs(again.pairs, unchanged, false);
  auto expected = list.pairs;
  if (f == lf::format::tsv)
    for (auto& p : expected) p.error_count = p.try_count = 0;
  require(list_again.pairs == expected);
  return 0;
}
