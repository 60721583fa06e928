#include "platform/gtk/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/gtk/atomic_replace.h"
#include "platform/gtk/profile_text.h"

namespace tarnwick::gtk {
namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool IsRegularProfileFile(const struct stat& status) {
  return S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) <= kMaxProfileFileSize;
}

// The whole file when it is a regular file of a profile's size that can be
// read. It is opened without waiting, so that a FIFO that took its place
// since the look cannot hold the program.
std::optional<std::string> ReadProfileFile(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !IsRegularProfileFile(status)) return std::nullopt;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::optional<std::string> contents;
  if (::fstat(descriptor, &status) == 0 && IsRegularProfileFile(status)) {
    contents.emplace();
    char buffer[8192];
    while (contents) {
      const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count == 0) break;
      if (count < 0 || contents->size() + static_cast<std::size_t>(count) > kMaxProfileFileSize) {
        contents.reset();
      } else {
        contents->append(buffer, static_cast<std::size_t>(count));
      }
    }
  }
  ::close(descriptor);
  return contents;
}

// The file that `path` names once every symbolic link on the way to it is
// followed: the file itself when it is no link, the link's target (which
// need not exist yet) when it is one. Nothing for a loop of links or a path
// that cannot be looked at.
std::optional<std::string> FollowLinks(std::string path) {
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT ? std::optional(path) : std::nullopt;
    if (!S_ISLNK(status.st_mode)) return path;
    char target[4096];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return std::nullopt;
    const std::string link(target, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path = link.front() == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return std::nullopt;
}

// Windows refuses to write a read-only file: here one without any write
// permission, or one that this process may not write.
bool IsReadOnly(const std::string& path, const struct stat& status) {
  return (status.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              const std::string* defaultText, std::size_t bufferSize) {
  std::string result;
  const auto contents = ReadProfileFile(path);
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
  // A line break would end the line early and start a line of its own.
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  const std::filesystem::path file(path);
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) return false;
  const std::optional<std::string> target = FollowLinks(path);
  if (!target) return false;
  struct stat status {};
  if (::stat(target->c_str(), &status) != 0) {
    if (errno != ENOENT) return false;
    return ReplaceFileAtomically(*target, SetProfileValue({}, section, key, value), std::nullopt);
  }
  if (!S_ISREG(status.st_mode) || IsReadOnly(*target, status)) return false;
  // A file that is there but cannot be read is not overwritten.
  const auto contents = ReadProfileFile(*target);
  if (!contents) return false;
  return ReplaceFileAtomically(*target, SetProfileValue(*contents, section, key, value), status.st_mode & 07777);
}

}  // namespace tarnwick::gtk
