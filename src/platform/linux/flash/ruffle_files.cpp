#include "platform/linux/flash/ruffle_files.h"

#include <algorithm>

namespace tarnwick::gtk {
namespace {

struct ServedKind {
  std::string_view extension;
  const char* contentType;
};
// WebAssembly streams only with its own type.
constexpr ServedKind kServedKinds[] = {
    {".js", "text/javascript"},
    {".wasm", "application/wasm"},
};

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
  });
}

}  // namespace

std::optional<std::string> RuffleContentType(std::string_view name) {
  if (!IsPlainName(name)) return std::nullopt;
  for (const ServedKind& kind : kServedKinds) {
    if (name.size() > kind.extension.size() && name.ends_with(kind.extension)) return kind.contentType;
  }
  return std::nullopt;
}

RuffleFiles::RuffleFiles(const std::set<std::string>& regularFiles) {
  for (const std::string& name : regularFiles) {
    if (RuffleContentType(name)) served_.insert(name);
  }
}

std::optional<std::string> RuffleFiles::FileFor(std::string_view path) const {
  if (!path.starts_with('/')) return std::nullopt;
  const std::string name(path.substr(1));
  if (served_.count(name) == 0) return std::nullopt;
  return name;
}

}  // namespace tarnwick::gtk
