/*
 * Judges a handed name and passes the handed bytes on to take_list, throwing console::failure when
 * there is no usable list. The error context is set before anything can throw, so that it already
 * stands when the failure is handled.
 */
#include "handed_list.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/failure.h"
#include "main_screen.h"
#include "question_list.h"

namespace verozi {

bool is_plain_list_name(const std::string& utf8_name) {
  if (utf8_name.empty() || utf8_name == "." || utf8_name == "..") return false;
  if (utf8_name.front() == ' ' || utf8_name.back() == ' ') return false;
  const auto refused = [](char c) {
    // Unsigned, since where char is signed the bytes of å (0xC3 0xA5) would be negative and pass
    // for control characters.
    const auto b = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || b < 0x20 || b == 0x7F;
  };
  if (std::any_of(utf8_name.begin(), utf8_name.end(), refused)) return false;
  const std::string cp437 = console::utf8_to_cp437(utf8_name);
  // The length is counted after conversion, where å is one byte, not two.
  return cp437.size() <= static_cast<std::size_t>(file_name_length) &&
         console::cp437_to_utf8(cp437) == utf8_name;
}

void load_handed_list(verozi_state& s, const handed_list& list) {
  // The File actions' top bar, which "Hämta" shows until it is done.
  draw_top_bar(s, top_bar::esc_to_cancel);
  s.error_context = error_context_load_open;
  if (list.what == handed_list::kind::missing)
    throw console::failure(console::failure_file_not_found, "the handed list could not be fetched");
  const bool damaged = list.what == handed_list::kind::damaged || !is_plain_list_name(list.name);
  // Damage is thrown from inside the function, so it surfaces where take_list asks for the bytes.
  take_list(s, console::utf8_to_cp437(list.name), [&]() -> std::string {
    if (damaged)
      throw console::failure(console::failure_bad_record, "the handed list's carrier is damaged");
    return list.bytes;
  });
}

}  // namespace verozi
