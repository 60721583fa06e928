#include "profile/profile_text.h"

#include <algorithm>

#include "profile/profile_lines.h"

namespace tarnwick::profile {

std::optional<std::string> FindProfileValueIn(const ProfileSource& source, std::string_view section,
                                              std::string_view key) {
  LineReader reader(source);
  const auto scan = ScanProfile(reader, section, key, true);
  if (!scan || !scan->keyLine) return std::nullopt;
  return FromFileText(scan->encoding, Unquoted(EntryOf(scan->keyLine->text)->value));
}

std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section, std::string_view key) {
  return FindProfileValueIn(MemorySource(contents), section, key);
}

std::string SetProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                            std::string_view value) {
  const auto change = PlanProfileChange(MemorySource(contents), section, key, value);
  std::string result;
  ApplyProfileChange(*change, MemorySource(contents), [&result](std::string_view bytes) {
    result.append(bytes);
    return true;
  });
  return result;
}

ProfileSource MemorySource(std::string_view contents) {
  return [contents](char* buffer, std::size_t size) mutable -> std::ptrdiff_t {
    const std::size_t count = std::min(size, contents.size());
    std::copy_n(contents.data(), count, buffer);
    contents.remove_prefix(count);
    return static_cast<std::ptrdiff_t>(count);
  };
}

}  // namespace tarnwick::profile
