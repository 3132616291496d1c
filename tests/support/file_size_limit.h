// The file-size limit (ulimit -f) for what a test writes, lowered to `bytes`
// while this stands and lifted again after it.
#pragma once

#include <sys/resource.h>

namespace test_support {

class file_size_limit {
 public:
  explicit file_size_limit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit low = old_;
    low.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &low);
  }
  ~file_size_limit() { ::setrlimit(RLIMIT_FSIZE, &old_); }
  file_size_limit(const file_size_limit&) = delete;
  file_size_limit& operator=(const file_size_limit&) = delete;

 private:
  rlimit old_{};
};

}  // namespace test_support
