// The list file: its text format and where on disk a typed name leads.
//
// One line per pair, CR LF after each: "question","answer",errors,tries in
// code page 437. The reader also takes what people's editors make of such a
// file (LF line ends, no line end or an empty line at the end, UTF-8 with or
// without a byte-order mark, blanks around the fields); a UTF-8 file is
// written back in UTF-8. A text's double quote
// is written twice. Names are matched as on a file system that ignores case.
//
// Everything here is free of the screen: the File actions in question_list.cpp
// call it, and the tests and the fuzz target drive it directly.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/failure.h"
#include "state.h"

namespace verozi::list_file {

// Larger files are not lists this program could have written.
inline constexpr std::size_t max_file_bytes = 1 << 20;

enum class read_status { ok, bad_data, too_many_pairs };

struct read_result {
  read_status status = read_status::ok;
  text_encoding encoding = text_encoding::cp437;
  std::vector<question_pair> pairs;
  std::size_t bad_line = 0;  // 1-based line of the first fault, for messages and tests
};

// The pairs of a list file's bytes.
read_result parse(std::string_view bytes);

// The bytes of a list file holding these pairs. Code page 437, unless those
// bytes would read as UTF-8 (only texts with a box-drawing or Greek letter
// right before an accented one can do that): then UTF-8 with a byte-order mark,
// so that the list still reads back exactly. In UTF-8 (with the mark or
// without) for a list read from such a file, each text as it was read unless
// it has been changed since.
std::string format(const std::vector<question_pair>& pairs,
                   text_encoding encoding = text_encoding::cp437);

// Whether as_read (a text as a UTF-8 list file held it) is still what the code
// page 437 text was made of, so that a writer gives it back instead.
bool as_read_still_holds(const std::string& cp437, const std::string& as_read);

// The file an open of the typed name (code page 437) finds: the exact name if
// it exists, otherwise, folder by folder, the one entry equal to it ignoring
// case. Throws console::failure when there is none, or several and no exact one.
std::filesystem::path find_existing(std::string_view typed_name);

// Where a save of the typed name writes: an existing file found as above keeps
// its name; otherwise the name as typed (in folders found as above).
std::filesystem::path find_for_save(std::string_view typed_name);

// An open file, closed when it goes.
class file_handle {
 public:
  explicit file_handle(int fd) : fd_(fd) {}
  ~file_handle();
  file_handle(file_handle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  file_handle(const file_handle&) = delete;
  file_handle& operator=(const file_handle&) = delete;
  file_handle& operator=(file_handle&&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Opens a regular file for reading; throws console::failure (a folder, a
// device or a missing file).
file_handle open_for_reading(const std::filesystem::path& path);
// The bytes of an open file, at most max_file_bytes + 1 of them; throws
// console::failure.
std::string read_all(const file_handle& file);
// Both in one.
std::string read_file(const std::filesystem::path& path);

// A save that failed after it had begun to write over the file itself: the
// file holds neither the old list nor the new one.
struct written_in_part : console::failure {
  written_in_part(int number_, const std::string& what, std::filesystem::path file_)
      : console::failure(number_, what), file(std::move(file_)) {}
  std::filesystem::path file;
};

// Writes bytes to path so that the old file stays whole until the new one is:
// a temporary file in the same folder, flushed to disk, renamed over the name.
// On any failure the temporary file is removed and console::failure thrown.
// Where the folder refuses the temporary file but the file itself may be
// written, it is written in place (and flushed); a failure after the first
// byte then throws written_in_part.
void replace_file(const std::filesystem::path& path, std::string_view bytes);

// Writes all bytes to fd and flushes them to the disk; a write past the
// file-size limit fails with EFBIG instead of ending the program. errno of
// the fault, or 0.
int write_all(int fd, std::string_view bytes);

// Gives fd, a new file that takes the place of `old` (nullptr: of no file),
// the old file's owner where that is allowed and its permissions, or the
// permissions a new file gets; returns them.
mode_t take_place_of(int fd, const struct stat* old);

// Writes bytes to a new file of that name, never over an existing one: false
// when the name is taken; console::failure for any other fault.
bool create_new_file(const std::filesystem::path& path, std::string_view bytes);

// A command's output file (an export, a sheet): over an old file only with
// replace, else new; false when the name is taken and replace is not given.
inline bool write_output_file(const std::filesystem::path& path, std::string_view bytes,
                              bool replace) {
  if (!replace) return create_new_file(path, bytes);
  replace_file(path, bytes);
  return true;
}

}  // namespace verozi::list_file
