// Where the Linux settings file lies, and the settings store over it: the
// configuration folder named by the environment, the file in it, and the
// store's reads and writes reaching exactly that file.
#include "platform/linux/settings/settings_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/linux/settings/xdg_settings.h"

namespace tarnwick::gtk {
namespace {

TEST(SettingsLocation, FolderFollowsXdgConfigHomeAndTheHomeFolder) {
  struct Case {
    const char* config;  // null: unset
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/somewhere/config", "/home/player", "/somewhere/config/tarnwick"},
      {"relative", "/home/player", "/home/player/.config/tarnwick"},
      {nullptr, "/home/player", "/home/player/.config/tarnwick"},
      {nullptr, "/home/player/", "/home/player/.config/tarnwick"},
      // A backslash in a folder's name is part of that name.
      {"/home/a\\b/cfg", "/home/player", "/home/a\\b/cfg/tarnwick"},
  };
  for (const Case& c : cases) {
    if (c.config != nullptr) {
      ::setenv("XDG_CONFIG_HOME", c.config, 1);  // NOLINT(concurrency-mt-unsafe): the tests run on one thread
    } else {
      ::unsetenv("XDG_CONFIG_HOME");  // NOLINT(concurrency-mt-unsafe): the tests run on one thread
    }
    ::setenv("HOME", c.home, 1);  // NOLINT(concurrency-mt-unsafe): the tests run on one thread
    EXPECT_EQ(ConfigurationFolder(), c.folder) << (c.config ? c.config : "unset");
    EXPECT_EQ(SettingsFilePath(), std::string(c.folder) + "/trnwk.dll");
  }
}

class XdgSettingsOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnwick-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);  // NOLINT(concurrency-mt-unsafe): the tests run on one thread
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string FileContents() const {
    std::ifstream file(root_ / "tarnwick" / "trnwk.dll", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  std::filesystem::path root_;
  XdgSettings settings_;
};

TEST_F(XdgSettingsOnDisk, WritesCreateTheFileInTheConfigurationFolderOnly) {
  EXPECT_EQ(settings_.ReadItem("Tarnwick", "w", "800", 10239), "800");
  EXPECT_FALSE(std::filesystem::exists(root_ / "tarnwick"));
  ASSERT_TRUE(settings_.WriteItem("Tarnwick", "w", "1024"));
  ASSERT_TRUE(settings_.WriteItem("Tarnwick", "a", ""));
  EXPECT_EQ(FileContents(), "[Tarnwick]\r\nw=1024\r\na=\r\n");
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(root_),
                          std::filesystem::recursive_directory_iterator()),
            2);
  EXPECT_EQ(settings_.ReadItem("Tarnwick", "w", "800", 10239), "1024");
  EXPECT_EQ(settings_.ReadItem("Tarnwick", "a", "x", 10239), "");
  EXPECT_EQ(settings_.ReadItem("Other", "w", "800", 10239), "800");
}

TEST_F(XdgSettingsOnDisk, AReadGivesAtMostTheLimit) {
  ASSERT_TRUE(settings_.WriteItem("Tarnwick", "a", std::string(10240, 'x')));
  EXPECT_EQ(settings_.ReadItem("Tarnwick", "a", "", 10239), std::string(10239, 'x'));
  EXPECT_EQ(settings_.ReadItem("Tarnwick", "a", "", 3), "xxx");
}

}  // namespace
}  // namespace tarnwick::gtk
