#include "platform/gtk/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace tarnwick::gtk {
namespace {

constexpr char kLineEnd[] = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names compare ignoring ASCII case; a GBK lead byte and its trail byte are
// one character and compare exactly, so that a trail byte that happens to be
// a letter is not folded.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lead = static_cast<unsigned char>(a[i]);
    if (lead >= 0x81 && lead <= 0xFE && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// One line of the profile: where it starts, its text without the line end,
// and where the next line starts.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;   // end of the text, before CR LF or LF
  std::size_t next = 0;  // after the line end
};

std::vector<Line> SplitLines(std::string_view contents) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < contents.size()) {
    const std::size_t newline = contents.find('\n', begin);
    Line line;
    line.begin = begin;
    line.next = newline == std::string_view::npos ? contents.size() : newline + 1;
    line.end = newline == std::string_view::npos ? contents.size() : newline;
    if (line.end > begin && contents[line.end - 1] == '\r') --line.end;
    lines.push_back(line);
    begin = line.next;
  }
  return lines;
}

std::string_view TextOf(std::string_view contents, const Line& line) {
  return contents.substr(line.begin, line.end - line.begin);
}

// The name of a "[section]" line, blanks removed; nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.front() != '[') return std::nullopt;
  text.remove_prefix(1);
  const std::size_t close = text.find(']');
  if (close != std::string_view::npos) text = text.substr(0, close);
  return Trim(text);
}

struct Entry {
  std::string_view key;
  std::string_view value;
};

// The key and value of a "key=value" line; nothing for other lines.
std::optional<Entry> EntryOf(std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || SectionName(text)) return std::nullopt;
  return Entry{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

// The lines of the first section named `section`: from its header to the
// line before the next header. Nothing when there is no such section.
struct SectionRange {
  std::size_t header = 0;
  std::size_t end = 0;  // one past its last line
};

std::optional<SectionRange> FindSection(std::string_view contents, const std::vector<Line>& lines,
                                        std::string_view section) {
  const std::string_view wanted = Trim(section);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(TextOf(contents, lines[i]));
    if (!name || !SameName(*name, wanted)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionName(TextOf(contents, lines[end]))) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(std::string_view contents, const std::vector<Line>& lines,
                                   const SectionRange& range, std::string_view key) {
  const std::string_view wanted = Trim(key);
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    const auto entry = EntryOf(TextOf(contents, lines[i]));
    if (entry && SameName(entry->key, wanted)) return i;
  }
  return std::nullopt;
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteAll(int descriptor, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(descriptor, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Writes the new content beside the file, flushes it and renames it over the
// file; the folder is flushed too, so that the rename itself is on disk.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = path.parent_path();
  const std::filesystem::path temporary =
      path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  struct stat existing {};
  bool ok = WriteAll(descriptor, contents);
  if (ok && ::stat(path.c_str(), &existing) == 0) ::fchmod(descriptor, existing.st_mode & 07777);
  ok = ok && ::fsync(descriptor) == 0;
  ok = ::close(descriptor) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  const int folderDescriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderDescriptor >= 0) {
    ::fsync(folderDescriptor);
    ::close(folderDescriptor);
  }
  return true;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section,
                                            std::string_view key) {
  const std::vector<Line> lines = SplitLines(contents);
  const auto range = FindSection(contents, lines, section);
  if (!range) return std::nullopt;
  const auto index = FindKey(contents, lines, *range, key);
  if (!index) return std::nullopt;
  return std::string(Unquoted(EntryOf(TextOf(contents, lines[*index]))->value));
}

std::string SetProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                            std::string_view value) {
  const std::vector<Line> lines = SplitLines(contents);
  const auto range = FindSection(contents, lines, section);
  std::string result;
  if (!range) {
    result = contents;
    if (!result.empty() && result.back() != '\n') result += kLineEnd;
    result.append("[").append(section).append("]").append(kLineEnd);
    result.append(key).append("=").append(value).append(kLineEnd);
    return result;
  }
  if (const auto index = FindKey(contents, lines, *range, key)) {
    // The line keeps the key as the file spells it and gets the new value.
    const Line& line = lines[*index];
    result = contents.substr(0, line.begin);
    result.append(EntryOf(TextOf(contents, line))->key).append("=").append(value).append(kLineEnd);
    result.append(contents.substr(line.next));
    return result;
  }
  // A new key follows the section's last line that is not blank.
  std::size_t last = range->header;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    if (!Trim(TextOf(contents, lines[i])).empty()) last = i;
  }
  const Line& after = lines[last];
  result = contents.substr(0, after.next);
  if (after.next == after.end) result += kLineEnd;  // the file's last line had no line end
  result.append(key).append("=").append(value).append(kLineEnd);
  result.append(contents.substr(after.next));
  return result;
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              const std::string* defaultText, std::size_t bufferSize) {
  std::string result;
  const auto contents = ReadWholeFile(path);
  const auto stored = contents ? FindProfileValue(*contents, section, key) : std::nullopt;
  if (stored) {
    result = *stored;
  } else if (defaultText != nullptr) {
    result = *defaultText;
    while (!result.empty() && IsBlank(result.back())) result.pop_back();
  }
  const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
  if (result.size() > limit) result.resize(limit);
  return result;
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
  const std::filesystem::path file(path);
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) return false;
  // A file that is there but cannot be read is not overwritten.
  const auto contents = ReadWholeFile(path);
  if (!contents && std::filesystem::exists(file, error)) return false;
  return ReplaceFileAtomically(file, SetProfileValue(contents.value_or(std::string{}), section, key, value));
}

}  // namespace tarnwick::gtk
