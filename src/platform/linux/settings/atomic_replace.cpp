/*
 * Builds the new content in a temporary file in the target's own folder, since rename is atomic
 * only within one file system, and moves it into place once it is complete and flushed. Both
 * ReplaceFileAtomically overloads end in the one that takes a writer. Up to the rename, a failed
 * step removes the temporary file and gives false; after it the new file is in place, so trouble
 * with flushing the folder or clearing leftovers no longer changes the result.
 */
#include "platform/linux/settings/atomic_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/linux/glib/failure_log.h"

namespace tarnwick::gtk {
namespace {

// Names are both built and recognised with this marker, so CreateTemporaryFileBeside and
// IsTemporaryFileOf must keep to the same pattern.
constexpr std::string_view kTemporaryMarker = ".tmp-";

// "/a/b.ini" gives "/a", "/b.ini" gives "/", and a bare "b.ini" gives the current folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// write may take only part of the data, so the rest is offered again. A result of 0 counts as
// failure, which keeps the loop from running forever; empty data succeeds without a write.
bool WriteAll(int descriptor, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(descriptor, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A decimal number that fills `text` entirely.
bool ParseNumber(std::string_view text, long& number) {
  // from_chars stops at the first character that does not fit, so "12x" is caught by the end
  // check, and a number too large for long by the error.
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

// The process that wrote a temporary file of `name`, when `entry` is one.
bool IsTemporaryFileOf(std::string_view entry, std::string_view name, long& process) {
  // For the name "a.ini", the entry "a.ini.tmp-1234-7" leaves "1234-7", so the process is 1234;
  // the 7 is checked only for being a number.
  if (!entry.starts_with(name) || !entry.substr(name.size()).starts_with(kTemporaryMarker)) return false;
  const std::string_view rest = entry.substr(name.size() + kTemporaryMarker.size());
  const std::size_t dash = rest.find('-');
  long number = 0;
  return dash != std::string_view::npos && ParseNumber(rest.substr(0, dash), process) &&
         ParseNumber(rest.substr(dash + 1), number);
}

// A temporary file is stale when its process is gone, or when it is this
// process's own: ours are renamed or removed before a write returns.
bool IsStale(long process) {
  // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means that it is
  // gone: EPERM comes from a living process of another user, whose file stays. Zero and negative
  // numbers are settled first, because kill would take them for process groups.
  if (process == ::getpid()) return true;
  return process <= 0 || (::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH);
}

void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& name) {
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return;
  while (const dirent* entry = ::readdir(directory)) {
    long process = 0;
    if (!IsTemporaryFileOf(entry->d_name, name, process) || !IsStale(process)) continue;
    struct stat status {};
    // The entry itself is looked at, not what a link leads to, so links and folders that happen to
    // bear such a name stay.
    if (::fstatat(::dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)) {
      ::unlinkat(::dirfd(directory), entry->d_name, 0);
    }
  }
  ::closedir(directory);
}

void FlushFolder(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    DebugErrno("open", folder.c_str(), errno);
    return;
  }
  if (::fsync(descriptor) != 0) DebugErrno("fsync", folder.c_str(), errno);
  ::close(descriptor);
}

}  // namespace

int CreateTemporaryFileBeside(const std::string& path, std::optional<mode_t> mode, std::string& temporaryPath) {
  // The counter sets apart the files of one process, and the process id those of different ones.
  // Should the name exist all the same, O_EXCL makes the open fail rather than write into that
  // file.
  static unsigned counter = 0;
  temporaryPath = path + std::string(kTemporaryMarker) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  // The umask can only take permissions away; the exact mode is set before
  // the file holds anything.
  const int descriptor =
      ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode ? *mode & 0777 : 0666);
  if (descriptor < 0) return -1;
  // With mode 0664 and a umask of 022 the open gives 0644, and this call restores the group's
  // write permission.
  if (mode && ::fchmod(descriptor, *mode) != 0) {
    ::close(descriptor);
    ::unlink(temporaryPath.c_str());
    return -1;
  }
  return descriptor;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view contents, std::optional<mode_t> mode) {
  return ReplaceFileAtomically(
      path, [contents](const std::function<bool(std::string_view)>& sink) { return sink(contents); }, mode);
}

bool ReplaceFileAtomically(const std::string& path,
                           const std::function<bool(const std::function<bool(std::string_view)>& sink)>& write,
                           std::optional<mode_t> mode) {
  std::string temporary;
  const int descriptor = CreateTemporaryFileBeside(path, mode, temporary);
  if (descriptor < 0) {
    DebugErrno("open", temporary.c_str(), errno);
    return false;
  }
  // The first step that fails, and errno's words for it.
  const char* failed = nullptr;
  // The data is flushed before the rename; otherwise a crash could leave the new name on a file
  // whose content never reached the disk.
  if (!write([descriptor](std::string_view bytes) { return WriteAll(descriptor, bytes); })) {
    failed = "write";
  } else if (::fsync(descriptor) != 0) {
    failed = "fsync";
  }
  // Kept at once, since close may change errno; it counts only when a step has failed.
  int number = errno;
  // The descriptor is closed whatever happened before, but a failure here does not hide an earlier
  // one.
  if (::close(descriptor) != 0 && failed == nullptr) {
    failed = "close";
    number = errno;
  }
  if (failed == nullptr && ::rename(temporary.c_str(), path.c_str()) != 0) {
    failed = "rename";
    number = errno;
  }
  if (failed != nullptr) {
    DebugErrno(failed, temporary.c_str(), number);
    ::unlink(temporary.c_str());
    return false;
  }
  const std::string folder = FolderOf(path);
  FlushFolder(folder);
  RemoveStaleTemporaryFiles(folder, NameOf(path));
  return true;
}

}  // namespace tarnwick::gtk
