// GameView: the caption that follows the page title, and the layout that
// keeps the view filling the window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/design.h"
#include "test_support.h"

namespace tarnwick::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The caption holds the full expected text, suffix included, so a change to the suffix has to be
// made in these cases too.
struct TitleCase {
  const char* name;
  Text title;
  Text caption;
};

class TitleTest : public ::testing::TestWithParam<TitleCase> {};

// The title is joined to the suffix as it stands: blanks are not trimmed, and an empty title
// leaves the suffix alone. ElementsAre on the whole log also shows that a title event does nothing
// except set the caption.
TEST_P(TitleTest, CaptionIsTheTitleFollowedByTheSuffix) {
  Program program;
  program.Start();
  // The browser's own title is made to differ, so the expected caption can only come from the
  // title the event carries.
  program.platform.pageTitle = "not the reported title";
  program.platform.ReportTitle(GetParam().title);
  EXPECT_THAT(program.platform.calls, ElementsAre("SetCaption 0x101 " + GetParam().caption));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleTest,
    ::testing::Values(TitleCase{"Plain", "Game", "Game——Tarnwick Ctrl+F1设置"},
                      TitleCase{"Empty", "", "——Tarnwick Ctrl+F1设置"},
                      TitleCase{"Chinese", "游戏", "游戏——Tarnwick Ctrl+F1设置"},
                      TitleCase{"BlanksKept", " a  ", " a  ——Tarnwick Ctrl+F1设置"}),
    CaseName());
// clang-format on

TEST(Title, TheSameTitleTwiceWritesTheCaptionTwice) {
  // The new title is not compared with the previous one, so a repeated report sets the caption
  // again.
  Program program;
  program.Start();
  program.platform.ReportTitle("Game");
  program.platform.ReportTitle("Game");
  EXPECT_EQ(program.platform.CallsStartingWith("SetCaption").size(), 2u);
}

TEST(Title, OutsideTheTitleEventTheBrowsersTitleIsRead) {
  Program program;
  program.Start();
  program.platform.pageTitle = "Current";
  // Reporting a title does not change pageTitle, which is what tells the two sources apart: a
  // value left over from the finished event would read "Reported".
  program.platform.ReportTitle("Reported");
  EXPECT_EQ(program.app->gameView().Title(), "Current");
}

TEST(Title, ClosingTheWindowInsideTheTitleEventTouchesNothingAfterwards) {
  Program program;
  program.Start();
  // The window closes while the title event is still being handled, so by the time SetCaption
  // returns the view no longer exists. Whatever follows in the handling must not rely on it.
  program.platform.afterCaption = [&] { program.platform.Close(); };
  program.platform.ReportTitle("Game");
  EXPECT_FALSE(program.app->gameView().Exists());
  EXPECT_THAT(program.platform.CallsStartingWith("PostQuit"), ElementsAre("PostQuit 0"));
}

// The two texts differ only in the dashes that open the suffix. When editing the literals, mind
// that a hex escape swallows every hex digit after it: T ends \xAA here, but a letter from A to F
// or a digit would need the literal split.
TEST(GameView, SuffixAndDesignCaptionAreGbk) {
  EXPECT_EQ(Text(kCaptionSuffix), "\xA1\xAA\xA1\xAATarnwick Ctrl+F1\xC9\xE8\xD6\xC3");
  EXPECT_EQ(Text(kMainWindowDesignCaption), "Tarnwick Ctrl+F1\xC9\xE8\xD6\xC3");
}

// Nothing of the program is wired to the navigation events; these handlers
// stand in for one, to see what 地址 reads while such an event runs.
std::vector<Text> addressesSeen;
MemoryPlatform* navigatingPlatform = nullptr;
// Reads the address the way a handler of the program would, through the Application it is given.
void NoteAddress(Application& app) { addressesSeen.push_back(app.gameView().Address()); }
// Raises a second navigation event while the first is still being handled, with a reading on
// either side. The reading after it shows whether the outer event's address comes back once the
// inner one ends.
void NoteAddressAroundANestedNavigation(Application& app) {
  NoteAddress(app);
  navigatingPlatform->viewEvents().OnGameViewNavigateComplete("http://inner.test/");
  NoteAddress(app);
}
constexpr Wiring kNavigationWiring[] = {
    {UnitId::kGameView, kEventBeforeNavigate, NoteAddressAroundANestedNavigation},
    {UnitId::kGameView, kEventNavigateComplete, NoteAddress},
    {UnitId::kGameView, kEventDocumentComplete, NoteAddress},
};

// The outer handler records outer, the nested event inner, and the outer handler outer again,
// which requires the previous address to be put back and not merely cleared. The document event
// then adds done.
TEST(GameView, AddressInsideANavigationEventIsTheEventsOwnNestedOnesIncluded) {
  // The list is global and outlives the test, so a repeated run in the same process would
  // otherwise start with old entries.
  addressesSeen.clear();
  MemoryPlatform platform;
  navigatingPlatform = &platform;
  Application app(platform, kNavigationWiring);
  // Creating the window is enough for events to reach the handlers, so neither Run nor a message
  // loop is needed.
  app.CreateMainWindow();
  // The browser gets an address that no event carries. It must not appear among the recorded
  // readings, and it must be what Address() returns once no event is running.
  platform.browser.Navigate(MemoryPlatform::kViewHandle, "http://present.test/");
  platform.viewEvents().OnGameViewBeforeNavigate("http://outer.test/");
  platform.viewEvents().OnGameViewDocumentComplete("http://done.test/");
  EXPECT_THAT(addressesSeen,
              ElementsAre("http://outer.test/", "http://inner.test/", "http://outer.test/", "http://done.test/"));
  EXPECT_EQ(app.gameView().Address(), "http://present.test/");
}

TEST(GameView, AddressOutsideNavigationEventsIsTheBrowsersPresentOne) {
  Program program;
  program.Start();
  program.platform.browser.Navigate(MemoryPlatform::kViewHandle, "http://example.test/after-redirect");
  EXPECT_EQ(program.app->gameView().Address(), "http://example.test/after-redirect");
}

// True lets the new window or the navigation go ahead. The empty log shows that neither event
// leads to a caption change, a navigation or a layout.
TEST(GameView, NewWindowIsAllowedAndLeavesPageAndCaptionAlone) {
  Program program;
  program.Start();
  EXPECT_TRUE(program.platform.viewEvents().OnGameViewNewWindow());
  EXPECT_TRUE(program.platform.viewEvents().OnGameViewBeforeNavigate("http://example.test/"));
  EXPECT_THAT(program.platform.calls, IsEmpty());
}

// The frame is part of the case because the view's size is the window's size less the frame.
struct LayoutCase {
  const char* name;
  Size frame;
  std::int32_t windowWidth, windowHeight;
  const char* view;  // nullptr: the view is not moved
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The difference goes through the same rule as a window move, where -1 means keep. A width of 5
// gives 5 - 6 = -1, so the view stays 794 wide, and with an unchanged height nothing moves. Other
// negative results are applied: 2 x 10 gives -4 x -22. A difference outside 32 bits becomes
// -2147483648.
TEST_P(LayoutTest, ViewFillsTheClientArea) {
  Program program;
  // The frame has to be set before Start, because start-up already lays the view out with it.
  program.platform.frame = GetParam().frame;
  program.Start();  // 800 x 600, the view 794 x 568 for a 6 x 32 frame
  program.app->mainWindow().Move({}, {}, GetParam().windowWidth, GetParam().windowHeight);
  const auto moves = program.platform.CallsStartingWith(ViewRect(""));
  if (GetParam().view == nullptr) {
    EXPECT_THAT(moves, IsEmpty());
  } else {
    EXPECT_THAT(moves, ElementsAre(ViewRect(GetParam().view)));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutTest,
    ::testing::Values(LayoutCase{"Large", {6, 32}, 1024, 768, "0 0 1018 736"},
                      LayoutCase{"FiveWideKeepsTheWidth", {6, 32}, 5, 600, nullptr},
                      LayoutCase{"FiveWideNewHeight", {6, 32}, 5, 400, "0 0 794 368"},
                      LayoutCase{"ThirtyOneHighKeepsTheHeight", {6, 32}, 1000, 31, "0 0 994 568"},
                      LayoutCase{"SixWideGivesZero", {6, 32}, 6, 600, "0 0 0 568"},
                      LayoutCase{"TinyGoesNegative", {6, 32}, 2, 10, "0 0 -4 -22"},
                      LayoutCase{"OtherFrame", {2, 25}, 800, 601, "0 0 798 576"},
                      LayoutCase{"NoFrame", {0, 0}, 640, 480, "0 0 640 480"},
                      // 2147483647 + 6 and 2147483647 + 32 lie outside 32 bits.
                      LayoutCase{"BeyondThirtyTwoBitsIsTheSmallest", {-6, -32}, 2147483647, 2147483647,
                                 "0 0 -2147483648 -2147483648"}),
    CaseName());
// clang-format on

TEST(Layout, StartUpWithAnotherFrameFillsTheClientArea) {
  Program program;
  program.platform.frame = {2, 25};
  program.Start(false);
  // The default 800 x 600 less 2 x 25 leaves 798 x 575.
  EXPECT_EQ(program.platform.RectOf(MemoryPlatform::kViewHandle), (Rect{0, 0, 798, 575}));
}

// Minimising is a size change like any other, so the view follows to 160 - 6 = 154 wide and a
// height of -4. Going back to normal raises another size change, which returns the view to 794 x
// 568.
TEST(Layout, MinimisingLaysOutFromTheMinimisedSizeAndRestoringBringsItBack) {
  Program program;
  program.Start();
  program.app->mainWindow().SetState(2);
  program.app->mainWindow().SetState(0);
  EXPECT_THAT(program.platform.CallsStartingWith(ViewRect("")),
              ElementsAre(ViewRect("0 0 154 -4"), ViewRect("0 0 794 568")));
}

}  // namespace
}  // namespace tarnwick::testing
