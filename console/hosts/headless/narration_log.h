// The narration of a headless run, for tests: every line the program said,
// with the program-clock second it was said at, kept in memory and, when
// CONSOLE_NARRATION names a file, written there as it comes ("12.350<TAB>text").
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace console::headless {

class narration_log {
 public:
  // path "" keeps the lines in memory only. Throws console::bad_setting when
  // the file cannot be created.
  explicit narration_log(const std::string& path);

  void say(const std::string& utf8, double program_s);
  const std::vector<std::pair<double, std::string>>& lines() const { return lines_; }

 private:
  struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, file_closer> file_;
  std::vector<std::pair<double, std::string>> lines_;
};

}  // namespace console::headless
