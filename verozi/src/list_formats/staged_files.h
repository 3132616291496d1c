// The list files of one import, written all or none.
//
// An import of more than 200 pairs writes several lists. Each goes first to a
// temporary file beside its name (.NAME.XXXXXX), flushed to the disk; only
// when every one is written are they renamed into their names. Should a
// rename still fail, those already done are undone: a new name is removed
// again, an old list put back from the link kept to it. Whatever is not
// committed is removed when the object goes, so that a failed import leaves
// nothing it made and replaces nothing. While the object lives, the signals
// that end a program from its terminal or from outside (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) wait: one that comes ends the program as soon as the lists
// are all in place or all gone, not between.
#pragma once

#include <signal.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "console/failure.h"

namespace verozi::list_formats {

class staged_files {
 public:
  // A failure with the name it concerns.
  struct failure : console::failure {
    failure(int e, const std::string& what, std::filesystem::path file_);
    std::filesystem::path file;
    bool name_taken = false;  // a new name that another program made meanwhile
  };

  // replace_old: old files of the names are replaced (--force); else every
  // name must be new.
  explicit staged_files(bool replace_old);
  ~staged_files();
  staged_files(const staged_files&) = delete;
  staged_files& operator=(const staged_files&) = delete;

  // Checks that name can take a list and writes bytes beside it; throws
  // failure. A link is followed to the file it names, as a save does.
  void stage(const std::filesystem::path& name, std::string_view bytes);
  // Puts every staged file in its place; throws failure after undoing.
  void commit();

 private:
  struct part {
    std::filesystem::path target, temp, backup;
    bool had_old = false;
    bool placed = false;
  };
  void place(part& p);
  void undo();

  bool replace_old_;
  std::vector<part> parts_;
  sigset_t unblocked_{};
};

}  // namespace verozi::list_formats
