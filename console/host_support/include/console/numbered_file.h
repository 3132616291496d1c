// A new file under the next free number: PREFIX-001.EXT, PREFIX-002.EXT, ...
// in the current folder (or another one), for screenshots and recordings.
//
// Each name is tried with an exclusive create that follows no link, so a name
// already there (a file, a folder, a link, dangling or not) is never written
// through or over: the next number is taken instead. Two programs racing for
// one name get two names.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace console {

struct stream_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct numbered_file {
  std::string name;
  // Open for writing; closing it (reset) reports nothing, so a writer that
  // cares closes it itself with std::fclose(stream.release()).
  std::unique_ptr<std::FILE, stream_closer> stream;
};

// The prefix is made a plain name (every character but letters and digits
// becomes '-'; an empty one is "screen"), so that it never names a folder.
// The file is made in `folder` ("": the current one); its name is given
// without the folder.
// Throws std::system_error (its code the errno) naming the file and the reason
// when no file can be created (a folder that cannot be written, a full disk),
// and std::runtime_error when every number up to 99999 is taken.
numbered_file create_numbered_file(const std::string& prefix, const std::string& extension,
                                   const std::string& folder = "");

// A new numbered file written whole by `write` (false when it could not write
// everything) and closed; its name. A file that could not be written whole is
// removed again, so that a full disk leaves no empty or cut-short file behind.
// Throws as create_numbered_file does, and std::system_error naming the file
// when writing or closing it fails.
std::string write_numbered_file(const std::string& prefix, const std::string& extension,
                                const std::function<bool(std::FILE*)>& write);

}  // namespace console
