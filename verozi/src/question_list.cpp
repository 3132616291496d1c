// Placeholder: the list file concern is being built.
#include "question_list.h"

#include "console/number_forms.h"

namespace verozi {

void load_list(verozi_state&) {}
void save_list(verozi_state&) {}
void new_list(verozi_state&) {}

void recompute_error_percentage(verozi_state& s) {
  long errors = 0, tries = 0;
  for (int i = 1; i <= s.pair_count; ++i) {
    errors += s.question_list[static_cast<std::size_t>(i)].error_count;
    tries += s.question_list[static_cast<std::size_t>(i)].try_count;
  }
  s.error_percentage = static_cast<int>(console::percentage(errors, tries));
}

void error_handler(verozi_state& s, int) { s.quit = true; s.exit_status = 1; }

}  // namespace verozi
