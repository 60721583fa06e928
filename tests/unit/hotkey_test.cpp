// Ctrl+F1: the binding, its forwarding to the label, and the address prompt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hotkey/hotkey_binding.h"
#include "hotkey/prompt.h"
#include "test_support.h"

namespace tarnwick::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a scripted reply that ignores the request; std::nullopt stands for a cancelled prompt.
// The text is captured by value, so the reply may outlive the argument.
std::function<std::optional<Text>(const PromptRequest&)> Answer(const std::optional<Text>& text) {
  return [text](const PromptRequest&) { return text; };
}

// Codes 1, 2 and 4 map to the flags 2, 4 and 1, and 3, 5 and 6 to the matching sums: 5 is 1 + 4
// and gives 2 + 1 = 3. A code outside 1 to 6 passes through unchanged, a negative one converted to
// unsigned.
TEST(ModifierFlags, TranslatesTheModifierCode) {
  const std::vector<std::pair<int, unsigned>> table{{1, 2}, {2, 4}, {3, 6}, {4, 1}, {5, 3},
                                                    {6, 5}, {0, 0}, {7, 7}, {8, 8}, {-3, static_cast<unsigned>(-3)}};
  for (const auto& [code, flags] : table) EXPECT_EQ(ModifierFlags(code), flags) << code;
}

// Start-up's binding takes 33001 and is refused, and the next takes 33002, is refused too and
// returns 0. The third therefore gets 33003 and returns it. Ids are not reused after a refusal, so
// highestId counts attempts and not successes.
TEST(BindHotkey, IdsCountFrom33001AndARefusalUsesUpItsId) {
  Program program;
  program.platform.refusedHotkeyIds = {33001, 33002};  // start-up's binding and the next
  program.Start();
  Application& app = *program.app;
  EXPECT_EQ(BindHotkey(app.hotkeys(), app.hotkeyBinding(), 0x101, 0x102, 5, 65), 0u);
  EXPECT_EQ(BindHotkey(app.hotkeys(), app.hotkeyBinding(), 0x777, 0x102, 0, 112), 33003u);
  EXPECT_THAT(program.platform.calls,
              ElementsAre("RegisterHotKey 0x101 33002 3 65", "RegisterHotKey 0x777 33003 0 112"));
  EXPECT_EQ(app.hotkeyBinding().highestId, 33003u);
}

TEST(BindHotkey, StartUpBindsCtrlF1ToTheLabel) {
  Program program;
  program.Start(false);
  EXPECT_THAT(program.platform.CallsStartingWith("RegisterHotKey"), ElementsAre("RegisterHotKey 0x101 33001 2 112"));
  // The hotkey is registered on the main window, 0x101, but its feedback is addressed to the
  // label.
  EXPECT_EQ(program.app->hotkeyBinding().feedbackTarget, MemoryPlatform::kLabelHandle);
}

// A hotkey is forwarded only if its id lies between the first id and the highest handed out; with
// one binding that is 33001 alone. The feedback reaches the label, and the label's feedback event
// opens the prompt. No reply is queued, so no navigation follows.
TEST(Forwarding, OnlyOurIdsSendTheFeedbackAndTheLabelOpensThePrompt) {
  Program program;
  program.Start();
  program.platform.PressHotkey(33001);
  program.platform.PressHotkey(33002);  // above the highest id
  program.platform.PressHotkey(33000);  // below the first
  program.platform.PressHotkey(1);      // a system id
  EXPECT_THAT(program.platform.calls,
              ElementsAre("SendHotkeyFeedback 0x102 33001", "RunPrompt 请输入： 请输入游戏网页地址： \"\""));
}

// The binding keeps one feedback target for all ids, not one per id. A second binding to 0x999
// therefore also redirects 33001, which was bound to the label.
TEST(Forwarding, TheLatestBindingsTargetServesEveryId) {
  Program program;
  program.Start();
  BindHotkey(program.app->hotkeys(), program.app->hotkeyBinding(), 0x101, 0x999, 1, 113);
  program.platform.PressHotkey(33001);
  program.platform.PressHotkey(33002);
  EXPECT_THAT(program.platform.CallsStartingWith("SendHotkeyFeedback"),
              ElementsAre("SendHotkeyFeedback 0x999 33001", "SendHotkeyFeedback 0x999 33002"));
}

// A missing answer means the prompt was cancelled, which differs from an empty text that was
// confirmed.
struct OutcomeCase {
  const char* name;
  std::optional<Text> answer;
  std::vector<std::string> navigations;
  const char* stored;  // nullptr: 地址 stays as it was
};

class PromptOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

// Confirming navigates and stores even when the text is unchanged or empty, and nothing is trimmed
// or completed on the way. Cancelling does neither.
TEST_P(PromptOutcomeTest, ConfirmedTextIsShownAndStoredAsItStands) {
  Program program;
  program.Store("地址", "http://stored.test/");
  program.Start();
  // The browser is moved away from the stored address, so the prompt's initial text shows which of
  // the two it offers. That navigation is logged as well, hence the clearing that follows.
  program.platform.browser.Navigate(MemoryPlatform::kViewHandle, "http://stored.test/redirected");
  program.platform.calls.clear();
  program.platform.promptAnswers.push_back(Answer(GetParam().answer));
  program.platform.PressHotkey(33001);
  EXPECT_EQ(program.platform.promptInitialTexts, std::vector<Text>{"http://stored.test/redirected"});
  EXPECT_EQ(program.platform.CallsStartingWith("Navigate"), GetParam().navigations);
  EXPECT_EQ(*program.Stored("地址"), GetParam().stored ? GetParam().stored : "http://stored.test/");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PromptOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Unchanged", Text("http://stored.test/redirected"),
                    {"Navigate \"http://stored.test/redirected\""}, "http://stored.test/redirected"},
        OutcomeCase{"EditedKeptByteForByte", Text("  game.test/游戏 "), {"Navigate \"  game.test/游戏 \""}, "  game.test/游戏 "},
        OutcomeCase{"Emptied", Text(""), {"Navigate \"\""}, ""},
        OutcomeCase{"CancelledChangesNothing", std::nullopt, {}, nullptr}),
    CaseName());
// clang-format on

TEST(AddressPrompt, APromptOpenedInsideAnotherIsAppliedFirst) {
  // Replies are used in the order queued. The outer prompt takes the first, which opens the inner
  // prompt before returning; the inner one takes "second" and is applied at once. The outer
  // "first" is applied last and so is the address that stays stored.
  Program program;
  program.Start();
  program.platform.promptAnswers.push_back([&](const PromptRequest&) {
    program.platform.PressHotkey(33001);  // Ctrl+F1 again while the first prompt is open
    return std::optional<Text>("first");
  });
  program.platform.promptAnswers.push_back(Answer(Text("second")));
  program.platform.PressHotkey(33001);
  EXPECT_THAT(program.platform.CallsStartingWith("Navigate"), ElementsAre("Navigate \"second\"", "Navigate \"first\""));
  EXPECT_EQ(*program.Stored("地址"), "first");
}

// When the prompt returns, the window and its view are gone, so there is nothing to navigate.
// Storing does not depend on them and must still happen, or the confirmed address would be lost.
TEST(AddressPrompt, ClosingTheWindowWhileThePromptIsOpenStillStoresTheAddress) {
  Program program;
  program.Start();
  program.platform.promptAnswers.push_back([&](const PromptRequest&) {
    program.platform.Close();
    return std::optional<Text>("http://kept.test/");
  });
  program.platform.PressHotkey(33001);
  EXPECT_THAT(program.platform.CallsStartingWith("Navigate"), IsEmpty());
  EXPECT_EQ(*program.Stored("地址"), "http://kept.test/");
}

// An empty title counts as no title, so both fall back to the default caption. With no reply
// queued the prompt ends unconfirmed: the function returns false and leaves the receiving text
// untouched.
TEST(PromptForText, CaptionIsTheTitleWhenOneIsGiven) {
  for (const auto& [title, caption] : std::vector<std::pair<std::optional<Text>, Text>>{
           {std::nullopt, "请输入："}, {Text(""), "请输入："}, {Text("Title"), "Title"}}) {
    // A fresh platform for each round keeps the recorded captions down to one.
    MemoryPlatform platform;
    Text receiving = "kept";
    EXPECT_FALSE(PromptForText(platform, "Prompt", title, std::nullopt, receiving));
    EXPECT_EQ(platform.promptCaptions, std::vector<Text>{caption});
    EXPECT_EQ(receiving, "kept");
  }
}

// Four characters make eight bytes, the full-width colon included.
TEST(PromptForText, DefaultCaptionIsGbk) { EXPECT_EQ(Text(kPromptDefaultCaption), "\xC7\xEB\xCA\xE4\xC8\xEB\xA3\xBA"); }

}  // namespace
}  // namespace tarnwick::testing
