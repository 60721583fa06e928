// The path of the Windows settings file: the system directory's text, a
// backslash and "\trnwk.dll", exactly as the profile functions are given it.
#include "platform/win32/settings/settings_path.h"

#include <gtest/gtest.h>

namespace tarnwick::win32 {
namespace {

TEST(SettingsPath, IsTheSystemDirectoryAndTheFileName) {
  struct Case {
    std::optional<std::string> systemDirectory;
    std::string path;
  };
  const Case cases[] = {
      // Both sides bring a backslash: two stand in a row.
      {"C:\\Windows\\System32", "C:\\Windows\\System32\\\\trnwk.dll"},
      // A directory that ends in one gets no second one.
      {"C:\\", "C:\\\\trnwk.dll"},
      // Without a system directory the path is rooted at the current drive.
      {std::nullopt, "\\trnwk.dll"},
      {"", "\\trnwk.dll"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComposeSettingsPath(c.systemDirectory), c.path) << c.systemDirectory.value_or("(none)");
  }
}

}  // namespace
}  // namespace tarnwick::win32
