#include "platform/gtk/settings_location.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarnwick::gtk {
namespace {

TEST(SettingsLocation, MapsComposedPathsIntoTheFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/me/.config/tarnwick\\\\trnwk.dll", "/home/me/.config/tarnwick/trnwk.dll"},
      {"/home/me/.config/tarnwick\\trnwk.dll", "/home/me/.config/tarnwick/trnwk.dll"},
      {"\\trnwk.dll", "/cfg/tarnwick/trnwk.dll"},
      {"trnwk.dll", "/cfg/tarnwick/trnwk.dll"},
      {"/a//b\\\\c", "/a/b/c"},
  };
  for (const auto& [windows, expected] : cases) {
    EXPECT_EQ(FilePathOfWindowsPath(windows, "/cfg/tarnwick"), expected) << windows;
  }
}

TEST(SettingsLocation, FolderFollowsXdgConfigHome) {
  ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(ConfigurationFolder(), "/somewhere/config/tarnwick");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(ConfigurationFolder(), "/home/player/.config/tarnwick");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ConfigurationFolder(), "/home/player/.config/tarnwick");
}

}  // namespace
}  // namespace tarnwick::gtk
