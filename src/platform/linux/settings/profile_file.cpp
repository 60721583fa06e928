#include "platform/linux/settings/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/linux/settings/atomic_replace.h"
#include "profile/profile_text.h"

namespace tarnwick::gtk {
namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// An open file that is closed with this object.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~FileDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

// The file open for reading when it is a regular file that can be read;
// -1 otherwise. It is opened without waiting, so that a FIFO that took its
// place since the look cannot hold the program.
int OpenProfileFile(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

// The file's bytes from its start on, read as they are asked for.
profile::ProfileSource SourceFrom(int descriptor) {
  if (::lseek(descriptor, 0, SEEK_SET) != 0) return [](char*, std::size_t) -> std::ptrdiff_t { return -1; };
  return [descriptor](char* buffer, std::size_t size) -> std::ptrdiff_t {
    for (;;) {
      const ssize_t count = ::read(descriptor, buffer, size);
      if (count >= 0 || errno != EINTR) return count;
    }
  };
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
    if (link.front() == '/' || slash == std::string::npos) {
      path = link;
    } else {
      path.resize(slash + 1);
      path += link;
    }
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
  const FileDescriptor file(OpenProfileFile(path));
  const auto stored =
      file.get() >= 0 ? profile::FindProfileValueIn(SourceFrom(file.get()), section, key) : std::nullopt;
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
    return ReplaceFileAtomically(*target, profile::SetProfileValue({}, section, key, value), std::nullopt);
  }
  if (!S_ISREG(status.st_mode) || IsReadOnly(*target, status)) return false;
  // A file that is there but cannot be read is not overwritten. It is read
  // twice, through the same descriptor: once to find what changes, once to
  // copy it with the change into its replacement.
  const FileDescriptor existing(OpenProfileFile(*target));
  if (existing.get() < 0) return false;
  const auto change = profile::PlanProfileChange(SourceFrom(existing.get()), section, key, value);
  if (!change) return false;
  return ReplaceFileAtomically(
      *target,
      [&](const profile::ProfileSink& sink) {
        return profile::ApplyProfileChange(*change, SourceFrom(existing.get()), sink);
      },
      status.st_mode & 07777);
}

}  // namespace tarnwick::gtk
