// The profile functions against the Windows profile format's behaviour. The
// expected texts are written as GBK bytes with the characters in comments.
#include "platform/gtk/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tarnwick::gtk {
namespace {

const std::string kWidth = "\xBF\xED\xB6\xC8";  // 宽度
const std::string kState = "\xCE\xBB\xD6\xC3";  // 位置

struct ReadCase {
  const char* name;
  std::string contents;
  std::string section;
  std::string key;
  std::optional<std::string> expected;
};

TEST(ProfileFile, FindsValuesAsWindowsReadsThem) {
  const ReadCase cases[] = {
      {"plain", "[Tarnwick]\r\nkey=value\r\n", "Tarnwick", "key", "value"},
      {"section case", "[tarnWICK]\r\nkey=1\r\n", "Tarnwick", "key", "1"},
      {"key case", "[s]\r\nKeY=2\r\n", "s", "kEy", "2"},
      {"blanks around names", "  [ s ]  \r\n  key  =  3  \r\n", "s", "key", "3"},
      {"blanks inside value stay", "[s]\r\nkey= a b \r\n", "s", "key", "a b"},
      {"double quotes", "[s]\r\nkey=\" quoted \"\r\n", "s", "key", " quoted "},
      {"single quotes", "[s]\r\nkey='x'\r\n", "s", "key", "x"},
      {"unmatched quote stays", "[s]\r\nkey=\"x\r\n", "s", "key", "\"x"},
      {"empty value", "[s]\r\nkey=\r\n", "s", "key", ""},
      {"LF line ends", "[s]\nkey=4\n", "s", "key", "4"},
      {"no final line end", "[s]\r\nkey=5", "s", "key", "5"},
      {"first of repeated keys", "[s]\r\nkey=6\r\nkey=7\r\n", "s", "key", "6"},
      {"key in another section", "[a]\r\nkey=8\r\n[s]\r\nother=9\r\n", "s", "key", std::nullopt},
      {"no section", "key=1\r\n", "s", "key", std::nullopt},
      {"GBK key", "[Tarnwick]\r\n" + kWidth + "=800\r\n", "Tarnwick", kWidth, "800"},
      // A trail byte that is a letter is part of its character, not folded:
      // 0xB0 0x41 and 0xB0 0x61 are two different characters.
      {"GBK trail byte not folded", "[s]\r\n\xB0\x41=1\r\n", "s", "\xB0\x61", std::nullopt},
      {"value after first equals", "[s]\r\nkey=a=b\r\n", "s", "key", "a=b"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(FindProfileValue(c.contents, c.section, c.key), c.expected) << c.name;
  }
}

struct WriteCase {
  const char* name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

TEST(ProfileFile, WritesAsWindowsWrites) {
  const WriteCase cases[] = {
      {"new file", "", "Tarnwick", kState, "0", "[Tarnwick]\r\n" + kState + "=0\r\n"},
      {"new key at the end of its section", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3",
       "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
      {"new key in the last section", "[a]\r\nx=1\r\n", "A", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
      {"new key after a line without line end", "[a]\r\nx=1", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
      {"new section at the end", "; note\n[a]\nx=1\n", "b", "y", "2", "; note\n[a]\nx=1\n[b]\r\ny=2\r\n"},
      {"new section after a line without line end", "[a]\r\nx=1", "b", "y", "2", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
      {"existing key keeps its spelling", "[a]\nKey = old \nz=9\n", "a", "key", "new", "[a]\nKey=new\r\nz=9\n"},
      {"empty value stays a key", "[a]\r\nx=1\r\n", "a", "x", "", "[a]\r\nx=\r\n"},
      {"other sections untouched", "[b]\r\nx=1\r\n[a]\r\nx=2\r\n", "a", "x", "3", "[b]\r\nx=1\r\n[a]\r\nx=3\r\n"},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(SetProfileValue(c.before, c.section, c.key, c.value), c.after) << c.name;
  }
}

class ProfileFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarnwick-profile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  std::filesystem::path folder_;
};

TEST_F(ProfileFileOnDisk, FirstWriteCreatesFolderFileAndSection) {
  const auto path = folder_ / "deeper" / "trnwk.dll";
  ASSERT_TRUE(WriteProfileString(path, "Tarnwick", kState, "0"));
  ASSERT_TRUE(WriteProfileString(path, "Tarnwick", kWidth, "800"));
  EXPECT_EQ(Contents(path), "[Tarnwick]\r\n" + kState + "=0\r\n" + kWidth + "=800\r\n");
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ProfileFileOnDisk, ReadGivesValueOrDefault) {
  const auto path = (folder_ / "trnwk.dll").string();
  const std::string fallback = "50  ";
  EXPECT_EQ(ReadProfileString(path, "Tarnwick", "x", &fallback, 10240), "50");
  EXPECT_EQ(ReadProfileString(path, "Tarnwick", "x", nullptr, 10240), "");
  ASSERT_TRUE(WriteProfileString(path, "Tarnwick", "x", ""));
  EXPECT_EQ(ReadProfileString(path, "Tarnwick", "x", &fallback, 10240), "");
  ASSERT_TRUE(WriteProfileString(path, "Tarnwick", "x", std::string(10240, 'a')));
  EXPECT_EQ(ReadProfileString(path, "Tarnwick", "x", nullptr, 10240), std::string(10239, 'a'));
}

TEST_F(ProfileFileOnDisk, WriteKeepsTheFileMode) {
  const auto path = folder_ / "trnwk.dll";
  ASSERT_TRUE(WriteProfileString(path, "s", "a", "1"));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteProfileString(path, "s", "a", "2"));
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(ProfileFileOnDisk, WriteIntoAFolderThatCannotBeMadeFails) {
  // A regular file stands where the folder should be.
  const auto blocker = folder_ / "blocker";
  std::ofstream(blocker) << "x";
  EXPECT_FALSE(WriteProfileString(blocker / "trnwk.dll", "s", "a", "1"));
  EXPECT_EQ(Contents(blocker), "x");
}

}  // namespace
}  // namespace tarnwick::gtk
