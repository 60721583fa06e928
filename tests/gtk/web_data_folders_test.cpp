#include "platform/linux/webview/web_data_folders.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tarnwick::gtk {
namespace {

class WebDataFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnwick-web-data-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  WebDataFolders Claim() const { return WebDataFolders::Claim(root_ + "/data", root_ + "/cache"); }
  std::string Data(const std::string& tail) const { return root_ + "/data/tarnwick" + tail; }
  std::string Cache(const std::string& tail) const { return root_ + "/cache/tarnwick" + tail; }

  std::string root_;
};

// Copies start and end in any order; each takes the first folders that no
// running copy holds, and the first copy's are the player's.
TEST_F(WebDataFoldersTest, EachRunningCopyHoldsFoldersOfItsOwn) {
  std::optional<WebDataFolders> first(Claim());
  std::optional<WebDataFolders> second(Claim());
  std::optional<WebDataFolders> third(Claim());
  EXPECT_EQ(first->data(), Data(""));
  EXPECT_EQ(first->cache(), Cache(""));
  EXPECT_EQ(second->data(), Data("/copies/2"));
  EXPECT_EQ(second->cache(), Cache("/copies/2"));
  EXPECT_EQ(third->data(), Data("/copies/3"));
  EXPECT_TRUE(std::filesystem::is_directory(third->data()));

  // The second copy ends: the next copy to start takes its folders.
  second.reset();
  EXPECT_EQ(Claim().data(), Data("/copies/2"));
  first.reset();
  std::optional<WebDataFolders> again(Claim());
  EXPECT_EQ(again->data(), Data(""));
  EXPECT_EQ(Claim().data(), Data("/copies/2"));
}

// A copy's child processes (WebKit's web and network processes) are
// started with every descriptor that is not close-on-exec. One that
// outlives a crashed copy must not hold its lock: the next copy to start
// takes the player's folders again.
TEST_F(WebDataFoldersTest, AChildThatOutlivesTheCopyHoldsNoLock) {
  std::optional<WebDataFolders> crashed(Claim());
  ASSERT_EQ(crashed->data(), Data(""));
  char sleep[] = "sleep";
  char forever[] = "infinity";
  char* arguments[] = {sleep, forever, nullptr};
  pid_t child = 0;
  ASSERT_EQ(::posix_spawnp(&child, sleep, nullptr, nullptr, arguments, environ), 0);
  crashed.reset();
  const std::string next = Claim().data();
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(next, Data(""));
}

TEST_F(WebDataFoldersTest, FoldersThatCannotBeMadeLeaveThePlayersOnes) {
  // The data folder's place is taken by a file.
  std::FILE* file = std::fopen((root_ + "/data").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  const WebDataFolders folders = Claim();
  EXPECT_EQ(folders.data(), Data(""));
  EXPECT_EQ(folders.cache(), Cache(""));
}

}  // namespace
}  // namespace tarnwick::gtk
