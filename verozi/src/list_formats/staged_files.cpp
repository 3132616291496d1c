#include "staged_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <set>
#include <system_error>

#include "list_file.h"

namespace verozi::list_formats {

namespace fs = std::filesystem;

staged_files::failure::failure(int e, const std::string& what, fs::path file_)
    : console::failure(console::failure_from_errno(e),
                       what + ": " + std::generic_category().message(e)),
      file(std::move(file_)) {
  name_taken = e == EEXIST;
}

namespace {

[[noreturn]] void fail(int e, const std::string& what, const fs::path& file) {
  throw staged_files::failure(e, what, file);
}

// A new file beside target, .NAME.XXXXXX, open for writing.
struct file_beside {
  explicit file_beside(const fs::path& target)
      : name((target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string()) {
    fd = ::mkstemp(name.data());
    error = fd < 0 ? errno : 0;
  }
  std::string name;
  int fd = -1;
  int error = 0;
};

// Renames without replacing: where the file system cannot say so to a
// rename, a link and an unlink do the same.
int rename_new(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE  // not in every C library (the browser's)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the files are written; only the folder entries' flush is lost
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

staged_files::staged_files(bool replace_old) : replace_old_(replace_old) {
  sigset_t ending;
  ::sigemptyset(&ending);
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaddset(&ending, s);
  ::pthread_sigmask(SIG_BLOCK, &ending, &unblocked_);
}

staged_files::~staged_files() {
  for (const part& p : parts_) {
    if (!p.placed && !p.temp.empty()) ::unlink(p.temp.c_str());
    if (!p.backup.empty()) ::unlink(p.backup.c_str());
  }
  // A signal that came meanwhile is delivered here.
  ::pthread_sigmask(SIG_SETMASK, &unblocked_, nullptr);
}

void staged_files::stage(const fs::path& name, std::string_view bytes) {
  part p;
  p.target = name;
  std::error_code ec;
  struct stat old {};
  if (!replace_old_) {
    if (::lstat(name.c_str(), &old) == 0) fail(EEXIST, "create " + name.string(), name);
  } else {
    // A link keeps pointing at the list: the file it points to is replaced. A
    // link that leads nowhere (dangling, or a loop) is no file to write into.
    if (fs::is_symlink(name, ec)) {
      p.target = fs::canonical(name, ec);
      if (ec) fail(ec.value() == ELOOP ? ELOOP : EINVAL, "a link to no file", name);
    }
    p.had_old = ::stat(p.target.c_str(), &old) == 0;
    if (p.had_old && S_ISDIR(old.st_mode)) fail(EISDIR, "a folder", name);
    // The rename would put a plain file in place of a FIFO or a device node.
    if (p.had_old && !S_ISREG(old.st_mode)) fail(EINVAL, "not a file", name);
    // The rename needs only the folder's permission: a write-protected file
    // is refused as writing into it would be.
    if (p.had_old && ::faccessat(AT_FDCWD, p.target.c_str(), W_OK, AT_EACCESS) != 0)
      fail(errno, "write-protected", name);
  }

  const file_beside temp(p.target);
  if (temp.fd < 0) fail(temp.error, "create a file beside " + p.target.string(), name);
  const int fd = temp.fd;
  p.temp = temp.name;
  const mode_t mode = list_file::take_place_of(fd, p.had_old ? &old : nullptr);
  int e = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (e == 0) e = list_file::write_all(fd, bytes);
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e != 0) {
    ::unlink(p.temp.c_str());
    fail(e, "write " + name.string(), name);
  }
  parts_.push_back(std::move(p));
}

void staged_files::place(part& p) {
  if (!replace_old_) {
    if (const int e = rename_new(p.temp, p.target); e != 0) fail(e, "create", p.target);
  } else {
    if (p.had_old) {
      // A second link to the old list, so that it can be put back.
      const file_beside backup(p.target);
      if (backup.fd < 0) fail(backup.error, "keep the old list", p.target);
      ::close(backup.fd);
      ::unlink(backup.name.c_str());
      if (::link(p.target.c_str(), backup.name.c_str()) != 0)
        fail(errno, "keep the old list", p.target);
      p.backup = backup.name;
    }
    if (::rename(p.temp.c_str(), p.target.c_str()) != 0) fail(errno, "replace", p.target);
  }
  p.placed = true;
}

void staged_files::undo() {
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
    if (!it->placed) continue;
    if (!it->backup.empty()) {
      // Should even this fail, the old list stays under the backup's name
      // rather than go.
      ::rename(it->backup.c_str(), it->target.c_str());
      it->backup.clear();
    } else {
      ::unlink(it->target.c_str());
    }
    it->placed = false;
    it->temp.clear();  // renamed away; nothing of that name is ours any more
  }
}

void staged_files::commit() {
  try {
    for (part& p : parts_) place(p);
  } catch (const failure&) {
    undo();
    throw;
  }
  std::set<fs::path> folders;
  for (part& p : parts_) {
    if (!p.backup.empty()) ::unlink(p.backup.c_str());
    p.backup.clear();
    folders.insert(p.target.parent_path());
  }
  for (const auto& folder : folders) sync_folder(folder);
}

}  // namespace verozi::list_formats
