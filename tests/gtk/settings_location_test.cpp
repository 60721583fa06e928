#include "platform/gtk/settings_location.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarnwick::gtk {
namespace {

TEST(SettingsLocation, MapsComposedPathsIntoTheFolder) {
  struct Case {
    const char* folder;
    const char* windows;
    const char* expected;
  };
  const Case cases[] = {
      {"/cfg/tarnwick", "/home/me/.config/tarnwick\\\\trnwk.dll", "/home/me/.config/tarnwick/trnwk.dll"},
      {"/cfg/tarnwick", "/home/me/.config/tarnwick\\trnwk.dll", "/home/me/.config/tarnwick/trnwk.dll"},
      {"/cfg/tarnwick", "\\trnwk.dll", "/cfg/tarnwick/trnwk.dll"},
      {"/cfg/tarnwick", "trnwk.dll", "/cfg/tarnwick/trnwk.dll"},
      {"/cfg/tarnwick", "/a//b\\\\c", "/a/b/c"},
      // A backslash in the folder's own name is part of that name.
      {"/home/a\\b/tarnwick", "/home/a\\b/tarnwick\\\\trnwk.dll", "/home/a\\b/tarnwick/trnwk.dll"},
      {"/home/a\\b/tarnwick", "\\trnwk.dll", "/home/a\\b/tarnwick/trnwk.dll"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilePathOfWindowsPath(c.windows, c.folder), c.expected) << c.windows;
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
