// The list the page hands verozi as it starts (share.js sets it up before
// the program runs, from a shared link or a list file beside the page):
// Module.vnHandedList = { kind: 'list' | 'missing' | 'damaged', name, bytes }.
#include "handed_list.h"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(int, vn_handed_list_kind, (), {
  var handed = Module['vnHandedList'];
  if (!handed) return 0;
  return handed.kind === 'list' ? 1 : handed.kind === 'missing' ? 2 : 3;
});
EM_JS(int, vn_handed_list_size, (int bytes), {
  var handed = Module['vnHandedList'];
  return bytes ? handed.bytes.length : lengthBytesUTF8(handed.name || "");
});
EM_JS(void, vn_copy_handed_list, (int bytes, char* to, int size), {
  var handed = Module['vnHandedList'];
  if (bytes) HEAPU8.set(handed.bytes, to);
  else stringToUTF8(handed.name || "", to, size + 1);
});
// clang-format on

namespace verozi {
namespace {

std::string copied(int bytes) {
  const int size = vn_handed_list_size(bytes);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  vn_copy_handed_list(bytes, text.data(), size);
  text.resize(static_cast<std::size_t>(size));
  return text;
}

}  // namespace

std::optional<handed_list> list_handed_at_start() {
  const int kind = vn_handed_list_kind();
  if (kind == 0) return std::nullopt;
  handed_list list;
  list.what = kind == 1   ? handed_list::kind::list
              : kind == 2 ? handed_list::kind::missing
                          : handed_list::kind::damaged;
  list.name = copied(0);
  if (kind == 1) list.bytes = copied(1);
  return list;
}

}  // namespace verozi
