// Which of the program's Ruffle files a page may load, and as what.
//
// The program serves its own copy of Ruffle (ruffle.js, its chunks and its
// WebAssembly builds) from a scheme of its own. Only those files are
// reachable: a request names one of them exactly, as "/" and its plain name
// (letters, digits, '.', '-', '_', no leading dot, ending in .js or .wasm).
// Nothing is decoded or resolved, so "..", "%2e%2e", a second slash or a
// folder of any kind names nothing, and no path lists the folder.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tarnwick::gtk {

// The content type of a file that may be served, by its name; none for any
// other name.
std::optional<std::string> RuffleContentType(std::string_view name);

// The served files of a folder, from the names of its regular files.
class RuffleFiles {
 public:
  explicit RuffleFiles(const std::set<std::string>& regularFiles);

  // The name of the file that a request's path names, if any.
  std::optional<std::string> FileFor(std::string_view path) const;

 private:
  std::set<std::string> served_;
};

}  // namespace tarnwick::gtk
