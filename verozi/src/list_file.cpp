// The list file's format and the file system work behind "Hämta" and "Spara".
#include "list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <optional>
#include <system_error>

#include "console/cp437.h"
#include "console/failure.h"
#include "console/file_size_signal.h"

namespace verozi::list_file {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr char dos_end_of_file = '\x1A';

// UTF-8 to code page 437; a character the code page lacks, or a broken
// sequence, becomes "?" so that the user sees something is missing.
std::string utf8_text_to_cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto cp = console::next_utf8(utf8);
    const auto byte = cp ? console::unicode_to_cp437(*cp) : std::nullopt;
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

// Code page 437 to UTF-8 with the bytes below 128 kept as they are (control
// characters included), so that utf8_text_to_cp437 gives every byte back.
std::string cp437_text_to_utf8(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    const auto b = static_cast<std::uint8_t>(ch);
    if (b < 0x80) out.push_back(ch);
    else console::append_utf8(out, console::cp437_to_unicode(b));
  }
  return out;
}

bool is_blank(char ch) { return ch == ' ' || ch == '\t'; }

struct line_reader {
  std::string_view line;
  std::size_t pos = 0;

  void skip_blanks() {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
  }
  bool take(char ch) {
    skip_blanks();
    if (pos >= line.size() || line[pos] != ch) return false;
    ++pos;
    return true;
  }
  // A text between double quotes, commas included; "" inside is one quote.
  bool text(std::string& out) {
    if (!take('"')) return false;
    out.clear();
    for (;;) {
      const auto close = line.find('"', pos);
      if (close == std::string_view::npos) return false;
      out.append(line.substr(pos, close - pos));
      pos = close + 1;
      if (pos < line.size() && line[pos] == '"') {
        out.push_back('"');
        ++pos;
        continue;
      }
      return true;
    }
  }
  // Plain decimal digits with an optional "-", within the 16-bit signed range.
  bool counter(std::int16_t& out) {
    skip_blanks();
    bool negative = false;
    if (pos < line.size() && line[pos] == '-') {
      negative = true;
      ++pos;
    }
    long value = 0;
    std::size_t digits = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
      if (value <= 32768) value = value * 10 + (line[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits == 0) return false;
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return false;
    out = static_cast<std::int16_t>(value);
    return true;
  }
  bool at_end() {
    skip_blanks();
    return pos == line.size();
  }
};

bool parse_line(std::string_view line, question_pair& pair) {
  line_reader r{line};
  return r.text(pair.question) && r.take(',') && r.text(pair.answer) && r.take(',') &&
         r.counter(pair.error_count) && r.take(',') && r.counter(pair.try_count) && r.at_end();
}

bool is_blank_line(std::string_view line) {
  for (char ch : line)
    if (!is_blank(ch)) return false;
  return true;
}

std::string in_quotes(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    out.push_back(ch);
    if (ch == '"') out.push_back('"');
  }
  out.push_back('"');
  return out;
}

[[noreturn]] void fail_errno(int e, const std::string& what) {
  throw console::failure(console::failure_from_errno(e),
                         what + ": " + std::generic_category().message(e));
}

// --- names ---------------------------------------------------------------

// A name as the file system that ignored case saw it: letters folded to
// small ones (ASCII and the Latin-1 letters, so Å matches å).
std::u32string folded(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) {
    const auto before = utf8;
    auto cp = console::next_utf8(utf8);
    // A byte that is no UTF-8 keeps its identity instead of matching others.
    char32_t c = cp ? *cp : 0xDC00 + static_cast<std::uint8_t>(before[0]);
    if (c >= 'A' && c <= 'Z') c += 0x20;
    else if (c >= 0xC0 && c <= 0xDE && c != 0xD7) c += 0x20;
    out.push_back(c);
  }
  return out;
}

bool exists_exactly(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The one entry of dir whose name equals name ignoring case: the exact one if
// it is there; nothing when there is none; a failure when several compete.
std::optional<fs::path> match_in_folder(const fs::path& dir, const fs::path& name,
                                        int not_found_number) {
  const fs::path exact = dir / name;
  if (exists_exactly(exact)) return exact;
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  if (ec)
    throw console::failure(not_found_number,
                           "cannot read folder " + dir.string() + ": " + ec.message());
  const std::u32string want = folded(name.string());
  std::optional<fs::path> found;
  // Stepped with an error code: a folder that changes under the search must
  // not throw past the error handler.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path entry_name = it->path().filename();
    if (folded(entry_name.string()) != want) continue;
    if (found)
      throw console::failure(console::failure_file_not_found,
                             "several files differ from " + name.string() + " only in case");
    found = dir / entry_name;
  }
  if (ec)
    throw console::failure(not_found_number,
                           "cannot read folder " + dir.string() + ": " + ec.message());
  return found;
}

// The typed name split into its folders (found as the file system that ignored
// case would) and its last part.
struct split_name {
  fs::path folder;
  fs::path last;
};

split_name resolve_folders(std::string_view typed_name) {
  const std::string utf8 = console::cp437_to_utf8(typed_name);
  const fs::path p(utf8);
  if (utf8.empty() || !p.has_filename())
    throw console::failure(console::failure_bad_file_name, "not a file name: " + utf8);
  fs::path folder = p.root_path();
  const fs::path rel = p.relative_path();
  std::vector<fs::path> parts(rel.begin(), rel.end());
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const fs::path& part = parts[i];
    if (part.empty() || part == "." || part == "..") {
      folder /= part;
      continue;
    }
    auto found = match_in_folder(folder, part, console::failure_path_not_found);
    if (!found)
      throw console::failure(console::failure_path_not_found,
                             "no folder " + (folder / part).string());
    folder = *found;
  }
  return {folder, parts.back()};
}

// Whether bytes are taken for UTF-8: a byte-order mark, or valid UTF-8 with at
// least one character beyond ASCII.
bool reads_as_utf8(std::string_view bytes) {
  if (bytes.substr(0, byte_order_mark.size()) == byte_order_mark) return true;
  bool beyond_ascii = false;
  while (!bytes.empty()) {
    const auto cp = console::next_utf8(bytes);
    if (!cp) return false;
    if (*cp >= 0x80) beyond_ascii = true;
  }
  return beyond_ascii;
}

// A text read from a UTF-8 file made code page 437; what was read is kept in
// as_read when the code page 437 form does not give it back.
void from_utf8(std::string& text, std::string& as_read) {
  std::string cp437 = utf8_text_to_cp437(text);
  if (cp437_text_to_utf8(cp437) != text) as_read = text;
  text = std::move(cp437);
}

}  // namespace

bool as_read_still_holds(const std::string& cp437, const std::string& as_read) {
  return !as_read.empty() && utf8_text_to_cp437(as_read) == cp437;
}

namespace {

// A text for a UTF-8 file: as it was read, unless it was changed since.
std::string to_utf8(const std::string& cp437, const std::string& as_read) {
  if (as_read_still_holds(cp437, as_read)) return as_read;
  return cp437_text_to_utf8(cp437);
}

// One line of the file without its line end.
std::string format_line(const question_pair& pair) {
  return in_quotes(pair.question) + "," + in_quotes(pair.answer) + "," +
         std::to_string(pair.error_count) + "," + std::to_string(pair.try_count);
}

}  // namespace

read_result parse(std::string_view bytes) {
  read_result result;
  if (bytes.size() > max_file_bytes) {
    result.status = read_status::bad_data;
    return result;
  }
  // A UTF-8 file is split into its fields as it is (quotes, commas and line
  // ends are the same bytes in both encodings), so that each text can be kept
  // as it was read where code page 437 loses something of it.
  std::string_view text = bytes;
  if (reads_as_utf8(bytes)) {
    result.encoding = text_encoding::utf8;
    if (bytes.substr(0, byte_order_mark.size()) == byte_order_mark) {
      result.encoding = text_encoding::utf8_with_mark;
      text.remove_prefix(byte_order_mark.size());
    }
  }
  // Editors of the old days closed a text file with Ctrl-Z.
  if (!text.empty() && text.back() == dos_end_of_file) text.remove_suffix(1);

  std::vector<std::string_view> lines;
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
  }
  while (!lines.empty() && is_blank_line(lines.back())) lines.pop_back();

  if (lines.size() > static_cast<std::size_t>(max_pairs)) {
    result.status = read_status::too_many_pairs;
    result.bad_line = max_pairs + 1;
    return result;
  }
  result.pairs.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!parse_line(lines[i], result.pairs[i])) {
      result.status = read_status::bad_data;
      result.bad_line = i + 1;
      result.pairs.clear();
      return result;
    }
    if (result.encoding != text_encoding::cp437) {
      from_utf8(result.pairs[i].question, result.pairs[i].question_as_read);
      from_utf8(result.pairs[i].answer, result.pairs[i].answer_as_read);
    }
  }
  return result;
}

std::string format(const std::vector<question_pair>& pairs, text_encoding encoding) {
  std::string out;
  if (encoding != text_encoding::cp437) {
    if (encoding == text_encoding::utf8_with_mark) out = byte_order_mark;
    for (const auto& p : pairs) {
      question_pair in_utf8 = p;
      in_utf8.question = to_utf8(p.question, p.question_as_read);
      in_utf8.answer = to_utf8(p.answer, p.answer_as_read);
      out += format_line(in_utf8) + "\r\n";
    }
    return out;
  }
  for (const auto& p : pairs) out += format_line(p) + "\r\n";
  if (reads_as_utf8(out)) return std::string(byte_order_mark) + cp437_text_to_utf8(out);
  return out;
}

fs::path find_existing(std::string_view typed_name) {
  const split_name n = resolve_folders(typed_name);
  auto found = match_in_folder(n.folder, n.last, console::failure_file_not_found);
  if (!found)
    throw console::failure(console::failure_file_not_found,
                           "no file " + (n.folder / n.last).string());
  return *found;
}

fs::path find_for_save(std::string_view typed_name) {
  const split_name n = resolve_folders(typed_name);
  auto found = match_in_folder(n.folder, n.last, console::failure_path_not_found);
  return found ? *found : n.folder / n.last;
}

file_handle::~file_handle() {
  if (fd_ >= 0) ::close(fd_);
}

file_handle open_for_reading(const fs::path& path) {
  // Without O_NONBLOCK the open of a FIFO would wait for a writer for ever;
  // for a regular file the flag changes nothing.
  file_handle f(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (f.fd() < 0) fail_errno(errno, "open " + path.string());
  struct stat st {};
  if (::fstat(f.fd(), &st) != 0 || !S_ISREG(st.st_mode))
    fail_errno(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, "not a file: " + path.string());
  return f;
}

std::string read_all(const file_handle& f) {
  std::string bytes;
  char buf[1 << 14];
  while (bytes.size() <= max_file_bytes) {
    const ssize_t n = ::read(f.fd(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail_errno(errno, "read a list file");
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::string read_file(const fs::path& path) { return read_all(open_for_reading(path)); }

int write_all(int fd, std::string_view bytes) {
  const console::file_size_signal_ignored guard;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0) return errno;
  return 0;
}

mode_t take_place_of(int fd, const struct stat* old) {
  mode_t mode = 0;
  if (old) {
    // The new file belongs to whom the old one did where that is allowed (as
    // root), else keeps at least its group; if neither is allowed it is the
    // user's own, as a new file is. Before fchmod: a change of owner clears
    // the set-id bits. The results go into an empty if, not a (void) cast:
    // GCC still warns about a cast-away result where the C library marks
    // fchown warn_unused_result (fortified builds).
    if (::fchown(fd, old->st_uid, old->st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
    }
    mode = old->st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  return mode;
}

namespace {

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the file is written; only the folder entry's flush is lost
  ::fsync(fd);
  ::close(fd);
}

// Writes bytes over the file at path, which must still be the file `was`;
// flushed to the disk. A failure once the file is touched throws
// written_in_part.
void write_in_place(const fs::path& path, const struct stat& was, std::string_view bytes) {
  const file_handle f(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (f.fd() < 0) fail_errno(errno, "open " + path.string());
  struct stat st {};
  if (::fstat(f.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != was.st_dev ||
      st.st_ino != was.st_ino)
    fail_errno(EINVAL, "changed while being saved: " + path.string());
  // Sized first: a size beyond the user's file size limit is refused here,
  // before a byte of the old list is gone.
  const console::file_size_signal_ignored guard;
  if (::ftruncate(f.fd(), static_cast<off_t>(bytes.size())) != 0)
    fail_errno(errno, "write " + path.string());
  const int e = write_all(f.fd(), bytes);
  if (e != 0)
    throw written_in_part(console::failure_from_errno(e),
                          "write " + path.string() + ": " + std::generic_category().message(e),
                          path);
}

}  // namespace

void replace_file(const fs::path& path, std::string_view bytes) {
  fs::path target = path;
  std::error_code ec;
  // A link keeps pointing at the list: the file it points to is replaced. A
  // link that leads nowhere (dangling, or a loop) is no file to write into;
  // the rename would put a plain file in its place.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::canonical(target, ec);
    if (ec) fail_errno(ec.value() == ELOOP ? ELOOP : EINVAL, "a link to no file: " + path.string());
    target = resolved;
  }
  struct stat old {};
  const bool had_file = ::stat(target.c_str(), &old) == 0;
  if (had_file && S_ISDIR(old.st_mode)) fail_errno(EISDIR, "a folder: " + target.string());
  // The rename would put a plain file in place of a FIFO or a device node.
  if (had_file && !S_ISREG(old.st_mode)) fail_errno(EINVAL, "not a file: " + target.string());
  // The rename needs only the folder's permission: a file the user may not
  // write (write-protected) is refused as writing into it would be.
  if (had_file && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    fail_errno(errno, "write-protected: " + target.string());

  const fs::path folder = target.parent_path();
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  // A file the user may write in a folder he may not (a class folder, a file
  // opened to everyone by a teacher) is written where it is, as the user's
  // own shell or editor would.
  if (fd < 0 && (errno == EACCES || errno == EPERM) && had_file)
    return write_in_place(target, old, bytes);
  if (fd < 0) fail_errno(errno, "create a file beside " + target.string());

  const mode_t mode = take_place_of(fd, had_file ? &old : nullptr);
  int e = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (e == 0) e = write_all(fd, bytes);
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e == 0 && ::rename(temp.c_str(), target.c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(temp.c_str());
    fail_errno(e, "write " + target.string());
  }
  sync_folder(folder);
}

bool create_new_file(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) return false;
  if (fd < 0) fail_errno(errno, "create " + path.string());
  int e = write_all(fd, bytes);
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e != 0) {
    ::unlink(path.c_str());
    fail_errno(e, "write " + path.string());
  }
  return true;
}

}  // namespace verozi::list_file
