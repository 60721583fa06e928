#include "platform/win32/settings/profile_file.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "profile/profile_text.h"

namespace tarnwick::win32 {
namespace {

// A settings file is small; one larger than this is not read whole.
constexpr DWORD kLargestFile = 64u << 20;
constexpr DWORD kReadPiece = 64u << 10;

// An open file, closed with this object.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Close() { Reset(INVALID_HANDLE_VALUE); }
  void Reset(HANDLE handle) {
    if (valid()) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_;
};

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A regular file on a disk, not a folder, a pipe or a device.
bool IsDiskFile(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The whole file from its start; nothing when it cannot be read.
std::optional<std::string> ReadWhole(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart > kLargestFile) return std::nullopt;
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return std::nullopt;
  std::string contents;
  char piece[kReadPiece];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, piece, sizeof piece, &read, nullptr)) return std::nullopt;
    if (read == 0) return contents;
    contents.append(piece, read);
    if (contents.size() > kLargestFile) return std::nullopt;
  }
}

bool WriteWhole(HANDLE file, std::string_view contents) {
  while (!contents.empty()) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(contents.size(), kReadPiece));
    if (!WriteFile(file, contents.data(), piece, &written, nullptr) || written == 0) return false;
    contents.remove_prefix(written);
  }
  return true;
}

// The file's replacement, written whole and flushed beside it; its path, or
// nothing when it could not be made.
std::optional<std::string> WriteBeside(const std::string& path, std::string_view contents) {
  const std::string temporary = path + ".new-" + std::to_string(GetCurrentProcessId());
  FileHandle file(
      CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return std::nullopt;
  const bool whole = WriteWhole(file.get(), contents) && FlushFileBuffers(file.get());
  file.Close();
  if (!whole) {
    DeleteFileA(temporary.c_str());
    return std::nullopt;
  }
  return temporary;
}

// The existing file, open for writing as the profile functions open it, is
// replaced by `contents`.
bool Replace(const std::string& path, FileHandle& existing, std::string_view contents) {
  if (const std::optional<std::string> temporary = WriteBeside(path, contents)) {
    // The rename needs the old file closed; the handle held it until now.
    existing.Close();
    if (MoveFileExA(temporary->c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    DeleteFileA(temporary->c_str());
    existing.Reset(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!existing.valid() || !IsDiskFile(existing.get())) return false;
  }
  // In place, as the profile functions write.
  return SetFilePointer(existing.get(), 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
         WriteWhole(existing.get(), contents) && SetEndOfFile(existing.get()) && FlushFileBuffers(existing.get());
}

}  // namespace

std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section, std::string_view key) {
  FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid() || !IsDiskFile(file.get())) return std::nullopt;
  const std::optional<std::string> contents = ReadWhole(file.get());
  if (!contents) return std::nullopt;
  return profile::FindProfileValue(*contents, section, key);
}

bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value) {
  // A line break would end the line early and start a line of its own.
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  // A read-only file is refused, as Windows refuses to open it for writing;
  // the check is also kept where the system would let it through (Wine run
  // by an administrator).
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
  FileHandle existing(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!existing.valid()) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    // A new file: nothing can be lost, and another program that makes it
    // meanwhile keeps its own.
    FileHandle created(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!created.valid()) return false;
    const std::string contents = profile::SetProfileValue({}, section, key, value);
    if (WriteWhole(created.get(), contents) && FlushFileBuffers(created.get())) return true;
    created.Close();
    DeleteFileA(path.c_str());
    return false;
  }
  if (!IsDiskFile(existing.get())) return false;
  const std::optional<std::string> contents = ReadWhole(existing.get());
  if (!contents) return false;
  const std::string changed = profile::SetProfileValue(*contents, section, key, value);
  if (changed == *contents) return true;
  return Replace(path, existing, changed);
}

}  // namespace tarnwick::win32
