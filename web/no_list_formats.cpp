// A page has no command line, so verozi's conversions from and to other
// programs' formats (--import, --export) cannot be asked for there. Their
// readers and writers need libcsv and pugixml, which are not built for the
// browser; in the page's build these take their place and say so.
#include <stdexcept>

#include "list_formats.h"

namespace verozi::list_formats {
namespace {

[[noreturn]] void not_in_a_browser() {
  throw std::runtime_error("andra listformat finns inte i webbläsaren");
}

}  // namespace

read_result read_delimited(std::string_view, format, const delimited_options&) {
  not_in_a_browser();
}
read_result read_kvtml(std::string_view, kvtml_columns) { not_in_a_browser(); }
std::string write_csv(const std::vector<question_pair>&, char) { not_in_a_browser(); }
std::string write_tsv(const std::vector<question_pair>&) { not_in_a_browser(); }
std::string write_kvtml(const std::vector<question_pair>&, std::string_view) { not_in_a_browser(); }

}  // namespace verozi::list_formats
