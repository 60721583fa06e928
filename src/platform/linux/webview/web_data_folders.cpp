#include "platform/linux/webview/web_data_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/linux/glib/failure_log.h"

namespace tarnwick::gtk {
namespace {

// Far more copies than anyone runs at once.
constexpr int kMaxCopies = 64;
constexpr char kLockName[] = "/copy.lock";

std::string FolderOf(const std::string& base, int copy) {
  const std::string folder = base + "/tarnwick";
  return copy == 1 ? folder : folder + "/copies/" + std::to_string(copy);
}

// The descriptor holding the exclusive lock on `folder`'s lock file, made
// with the folder when need be; -1 when another process holds it or it
// cannot be made. Not inherited by the web processes, so the lock goes
// with this process alone.
int LockFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    g_debug("create_directories %s: %s", folder.c_str(), error.message().c_str());
    return -1;
  }
  const std::string path = folder + kLockName;
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    DebugErrno("open", path.c_str(), errno);
    return -1;
  }
  int result;
  do {
    result = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Held by another copy (EWOULDBLOCK): the next folder is tried.
    DebugErrno("flock", path.c_str(), errno);
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

}  // namespace

WebDataFolders WebDataFolders::Claim(const std::string& dataBase, const std::string& cacheBase) {
  for (int copy = 1; copy <= kMaxCopies; ++copy) {
    const std::string data = FolderOf(dataBase, copy);
    const int lock = LockFolder(data);
    if (lock >= 0) return WebDataFolders(data, FolderOf(cacheBase, copy), lock);
  }
  return WebDataFolders(FolderOf(dataBase, 1), FolderOf(cacheBase, 1), -1);
}

WebDataFolders::WebDataFolders(std::string data, std::string cache, int lock)
    : data_(std::move(data)), cache_(std::move(cache)), lock_(lock) {}

WebDataFolders::WebDataFolders(WebDataFolders&& other) noexcept
    : data_(std::move(other.data_)), cache_(std::move(other.cache_)), lock_(std::exchange(other.lock_, -1)) {}

WebDataFolders::~WebDataFolders() {
  if (lock_ >= 0) ::close(lock_);
}

}  // namespace tarnwick::gtk
