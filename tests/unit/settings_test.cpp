// The settings file: its items, the conversions, and the restore
// and save of the window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "test_support.h"

namespace tarnwick::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct ConversionCase {
  const char* name;
  Text text;
  std::int32_t value;
};

class TextToIntegerTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(TextToIntegerTest, GivesTheDefinedInteger) { EXPECT_EQ(TextToInteger(GetParam().text), GetParam().value); }

TEST_P(TextToIntegerTest, StoredAsTheLeftEdgeReachesTheWindowAtStartUp) {
  Program program;
  program.Store("左边", GetParam().text);
  program.Start(false);
  EXPECT_THAT(program.platform.CallsStartingWith(MainRect("")),
              ElementsAre(MainRect(std::to_string(GetParam().value) + " 50 800 600")));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToIntegerTest,
    ::testing::Values(
        ConversionCase{"Plain", "800", 800},
        ConversionCase{"LeadingBlanks", " \t\r\n\v\f-15", -15},
        ConversionCase{"PlusSkipped", "+7", 7},
        ConversionCase{"TrailingTextIgnored", "12abc", 12},
        ConversionCase{"DecimalPointEnds", "3.9", 3},
        ConversionCase{"NoDigits", "abc", 0},
        ConversionCase{"Empty", "", 0},
        ConversionCase{"BlankAfterSign", "- 5", 0},
        ConversionCase{"TwoSigns", "+-5", 0},
        ConversionCase{"Largest", "2147483647", 2147483647},
        ConversionCase{"WrapsPastLargest", "2147483648", -2147483647 - 1},
        ConversionCase{"WrapsToZero", "4294967296", 0},
        ConversionCase{"Smallest", "-2147483648", -2147483647 - 1},
        ConversionCase{"LongDigitRunWraps", "99999999999999999999", 1661992959},
        ConversionCase{"FullWidthDigits", "８００", 800},
        ConversionCase{"FullWidthSignAndSpace", "　－１２", -12},
        ConversionCase{"MixedWidths", "1２3", 123},
        ConversionCase{"OtherDoubleByteEnds", "12左边", 12},
        ConversionCase{"OtherDoubleByteFirst", "左12", 0},
        ConversionCase{"LoneLeadByte", "5\xA3", 5},
        ConversionCase{"NulEnds", Text({'4', '\0', '2'}), 4}),
    CaseName());
// clang-format on

TEST(IntegerToText, WritesTheSignedDecimalForm) {
  for (const auto& [value, text] : std::vector<std::pair<std::int32_t, Text>>{
           {0, "0"}, {-32000, "-32000"}, {800, "800"}, {-2147483647 - 1, "-2147483648"}, {2147483647, "2147483647"}}) {
    EXPECT_EQ(IntegerToText(value), text);
  }
}

TEST(SettingsKeys, AreStoredAsTheirGbkBytes) {
  EXPECT_EQ(Text(kLeftKey.name), "\xD7\xF3\xB1\xDF");
  EXPECT_EQ(Text(kTopKey.name), "\xB6\xA5\xB1\xDF");
  EXPECT_EQ(Text(kWidthKey.name), "\xBF\xED\xB6\xC8");
  EXPECT_EQ(Text(kHeightKey.name), "\xB8\xDF\xB6\xC8");
  EXPECT_EQ(Text(kAddressKey.name), "\xB5\xD8\xD6\xB7");
  EXPECT_EQ(Text(kStateKey.name), "\xCE\xBB\xD6\xC3");
}

TEST(ReadSettingsItem, GivesStoredValueEmptyValueOrDefault) {
  MemoryPlatform platform;
  platform.settings.WriteItem("Tarnwick", "宽度", "");
  platform.settings.WriteItem("Tarnwick", "高度", "720");
  EXPECT_EQ(ReadSettingsItem(platform, "Tarnwick", "宽度", "800"), "");
  EXPECT_EQ(ReadSettingsItem(platform, "Tarnwick", "高度", "600"), "720");
  EXPECT_EQ(ReadSettingsItem(platform, "Tarnwick", "左边", "50"), "50");
  EXPECT_EQ(ReadSettingsItem(platform, "Other", "高度", "600"), "600");
  EXPECT_EQ(ReadSettingsItem(platform, "Tarnwick", "地址"), "");
}

TEST(ReadSettingsItem, ALongValueComesBackCutTo10239Bytes) {
  MemoryPlatform platform;
  const Text address(10240, 'a');
  platform.settings.WriteItem("Tarnwick", "地址", address);
  EXPECT_EQ(ReadSetting(platform, kAddressKey), address.substr(0, 10239));
}

TEST(WriteSettingsItem, AnEmptyValueKeepsTheKey) {
  MemoryPlatform platform;
  WriteSettingsItem(platform, "Tarnwick", "地址", "");
  ASSERT_NE(platform.StoredValue("Tarnwick", "地址"), nullptr);
  EXPECT_EQ(ReadSettingsItem(platform, "Tarnwick", "地址", "x"), "");
}

TEST(Restore, StoredValuesReachTheWindowUnchanged) {
  Program program;
  program.Store("左边", "100000");
  program.Store("顶边", "-40");
  program.Store("宽度", "");
  program.Store("高度", "-1");
  program.Store("地址", "http://127.0.0.1:8000/游戏?a=1 b");
  program.Start(false);
  EXPECT_THAT(program.platform.CallsStartingWith(MainRect("")), ElementsAre(MainRect("100000 -40 0 250")));
  EXPECT_THAT(program.platform.CallsStartingWith("Navigate"),
              ElementsAre("Navigate \"http://127.0.0.1:8000/游戏?a=1 b\""));
}

struct SaveCase {
  const char* name;
  std::int32_t state;
  std::vector<std::string> writes;
};

class SaveTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveTest, WritesTheStateAndOnlyInTheNormalStateTheRectangle) {
  Program program;
  program.Start();
  program.app->mainWindow().Move(120, 80, 1024, 700);
  program.app->mainWindow().SetState(GetParam().state);
  program.platform.calls.clear();
  program.platform.Close();
  EXPECT_EQ(program.platform.CallsStartingWith("WriteItem"), GetParam().writes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    States, SaveTest,
    ::testing::Values(SaveCase{"Normal", 0, {"WriteItem Tarnwick 位置 \"0\"", "WriteItem Tarnwick 左边 \"120\"",
                                              "WriteItem Tarnwick 顶边 \"80\"", "WriteItem Tarnwick 高度 \"700\"",
                                              "WriteItem Tarnwick 宽度 \"1024\""}},
                      SaveCase{"Minimised", 2, {"WriteItem Tarnwick 位置 \"2\""}},
                      SaveCase{"Maximised", 3, {"WriteItem Tarnwick 位置 \"3\""}}),
    CaseName());
// clang-format on

TEST(Save, FirstRunCreatesTheSectionWithKeysInWriteOrder) {
  Program program;
  program.Start();
  program.platform.Close();
  std::vector<Text> keys;
  for (const auto& [key, value] : program.platform.settingsFile->at(0).second) {
    keys.push_back(key + "=");
    keys.back() += value;
  }
  EXPECT_THAT(keys, ElementsAre("位置=0", "左边=50", "顶边=50", "高度=600", "宽度=800"));
  EXPECT_EQ(program.Stored("地址"), nullptr);
}

TEST(Save, MaximisedThenMinimisedSavesMinimisedAndKeepsTheLastNormalRectangle) {
  Program program;
  program.Store("左边", "10");
  program.Start();
  program.app->mainWindow().SetState(3);
  program.app->mainWindow().SetState(2);
  program.platform.Close();
  EXPECT_EQ(*program.Stored("位置"), "2");
  EXPECT_EQ(*program.Stored("左边"), "10");
}

TEST(Save, ACentredStartSavesTheNormalState) {
  Program program;
  program.Store("位置", "1");
  program.Start();
  program.platform.Close();
  EXPECT_EQ(*program.Stored("位置"), "0");
}

}  // namespace
}  // namespace tarnwick::testing
