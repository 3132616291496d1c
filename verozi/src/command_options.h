// What verozi's command-line modules (--import/--export, --sheet) share in
// reading their options: a command line that cannot be taken says why in
// one Swedish line, and an option's value is the argument after it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace verozi {

struct usage_error {
  std::string text;
};

// The value of option args[i], which moves i onto it.
inline const std::string& option_value(const std::vector<std::string>& args, std::size_t& i) {
  if (i + 1 >= args.size()) throw usage_error{args[i] + " saknar sitt värde"};
  return args[++i];
}

}  // namespace verozi
