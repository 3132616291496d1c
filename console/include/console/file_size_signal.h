#pragma once
// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends the
// process by default: a program that records or takes a screenshot while it
// runs would be gone, and its unsaved work with it. While one of these
// stands the signal is ignored, so that such a write fails with EFBIG and is
// reported as any failed write is.
#include <signal.h>

namespace console {

class file_size_signal_ignored {
 public:
  file_size_signal_ignored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &old_);
  }
  ~file_size_signal_ignored() { ::sigaction(SIGXFSZ, &old_, nullptr); }
  file_size_signal_ignored(const file_size_signal_ignored&) = delete;
  file_size_signal_ignored& operator=(const file_size_signal_ignored&) = delete;

 private:
  struct sigaction old_ {};
};

}  // namespace console
