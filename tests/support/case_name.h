// The names of a parameterised test's cases, made from the sentence each case
// carries in its `what`: ctest and --gtest_filter show and take that name, the
// same in every build, so a case seen failing in a log can be run again by it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

// Letters and digits of ASCII stay; every other run of characters (blanks,
// punctuation, the bytes of å ä ö) becomes one '_', none at either end.
inline std::string case_name(std::string_view what) {
  std::string name;
  bool gap = false;
  for (const char c : what) {
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

// For INSTANTIATE_TEST_SUITE_P: the name of a case with a `what`.
struct name_from_what {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return case_name(info.param.what);
  }
};

}  // namespace test_support
