#include "platform/win32/browser/browser_emulation.h"

#include <windows.h>

#include <string>

#include "platform/win32/native/debug_log.h"
#include "platform/win32/process/program_file.h"

namespace tarnwick::win32 {
namespace {

constexpr wchar_t kFeatureKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
// Edge mode of the newest engine the system has.
constexpr DWORD kCurrentStandardsMode = 11001;

// An open registry key with one owner.
class UniqueKey {
 public:
  UniqueKey() = default;
  ~UniqueKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  UniqueKey(const UniqueKey&) = delete;
  UniqueKey& operator=(const UniqueKey&) = delete;
  HKEY get() const { return key_; }
  HKEY* put() { return &key_; }

 private:
  HKEY key_ = nullptr;
};

std::wstring ProgramFileName() {
  const std::wstring full = ProgramFilePath();
  const std::size_t slash = full.find_last_of(L'\\');
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

}  // namespace

void UseCurrentBrowserStandardsMode() {
  const std::wstring name = ProgramFileName();
  if (name.empty()) return;
  UniqueKey key;
  const LSTATUS created =
      RegCreateKeyExW(HKEY_CURRENT_USER, kFeatureKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(), nullptr);
  if (created != ERROR_SUCCESS) {
    DebugError("RegCreateKeyExW", static_cast<DWORD>(created));
    return;
  }
  const DWORD mode = kCurrentStandardsMode;
  const LSTATUS set =
      RegSetValueExW(key.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode), sizeof mode);
  if (set != ERROR_SUCCESS) DebugError("RegSetValueExW", static_cast<DWORD>(set));
}

}  // namespace tarnwick::win32
