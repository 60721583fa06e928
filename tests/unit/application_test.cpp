// Start-up, the event wiring and the window operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/fatal_error.h"
#include "app/keys.h"
#include "program/wiring.h"
#include "test_support.h"

namespace tarnwick::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(StartUp, FirstRunWithoutSettingsFileCreatesMovesNavigatesAndShows) {
  MemoryPlatform platform;
  platform.session = [&] { platform.Close(); };
  Application app(platform);
  EXPECT_EQ(app.Run(), 0);
  // clang-format off
  EXPECT_THAT(platform.calls, ElementsAre(
      "SetUpProcess",
      "CreateMainWindow 50 50 380 250 Tarnwick Ctrl+F1设置",
      "CreateLabel 0 0 40 24",
      "CreateWebView 0 0 160 112",
      "Offline false", "Silent true", "TextSize 2",
      "SW_SHOWNA 0x103", "SW_HIDE 0x102",
      // The created event.
      "RegisterHotKey 0x101 33001 2 112",
      "ReadItem Tarnwick 左边 \"50\" 10239",
      "ReadItem Tarnwick 顶边 \"50\" 10239",
      "ReadItem Tarnwick 宽度 \"800\" 10239",
      "ReadItem Tarnwick 高度 \"600\" 10239",
      MainRect("50 50 800 600"),
      ViewRect("0 0 794 568"),  // the size change, nested in the move
      "ReadItem Tarnwick 地址 \"\" 10239",
      "Navigate \"\"",
      "ReadItem Tarnwick 位置 \"0\" 10239",
      // Events 3 and 4 after it: the view already fits. Then the first showing.
      "SW_SHOW 0x101", "PaintNow 0x101", "KeyDown 16", "KeyUp 16",
      "RunMessageLoop", "Close",
      "DestroyWindow 0x101",
      "WriteItem Tarnwick 位置 \"0\"",
      "WriteItem Tarnwick 左边 \"50\"",
      "WriteItem Tarnwick 顶边 \"50\"",
      "WriteItem Tarnwick 高度 \"600\"",
      "WriteItem Tarnwick 宽度 \"800\"",
      "PostQuit 0",
      "TearDownProcess"));
  // clang-format on
}

TEST(StartUp, ResizeRunsAgainAfterTheCreatedEventEvenWithoutAChange) {
  Program program;
  // The design rectangle stored: the move inside the created event is a no-op.
  program.Store("宽度", "380");
  program.Store("高度", "250");
  program.platform.frame = {0, 0};
  program.Start(false);
  // Only the resize after the created event lays the view out.
  EXPECT_THAT(program.platform.CallsStartingWith("MoveWindow"), ElementsAre(ViewRect("0 0 380 250")));
}

TEST(StartUp, NotificationsDuringCreationAreDroppedNotQueued) {
  Program program;
  program.platform.duringCreation = [&] {
    program.platform.windowEvents().OnMainWindowSizeChanged();
    program.platform.viewEvents().OnGameViewTitleChanged("early");
    program.platform.hotkeyEvents().OnHotkeyLabelFeedback();
  };
  program.Start(false);
  EXPECT_THAT(program.platform.CallsStartingWith("SetCaption"), IsEmpty());
  EXPECT_THAT(program.platform.CallsStartingWith("RunPrompt"), IsEmpty());
  EXPECT_EQ(program.platform.CallsStartingWith(ViewRect("")).size(), 1u);
}

// Stands in for a created-event handler that closes the window, and records
// whether the moved and size-changed events still come after it. A handler
// sees only the program, so the platform under it stands here.
MemoryPlatform* closingPlatform = nullptr;
void CloseTheWindow(Application&) { closingPlatform->Close(); }
void NoteMoved(Application&) { closingPlatform->calls.push_back("moved event"); }
void NoteSizeChanged(Application&) { closingPlatform->calls.push_back("size-changed event"); }
constexpr Wiring kClosingWhenCreated[] = {
    {UnitId::kMainWindow, kEventCreated, CloseTheWindow},
    {UnitId::kMainWindow, kEventMoved, NoteMoved},
    {UnitId::kMainWindow, kEventSizeChanged, NoteSizeChanged},
};

TEST(StartUp, AWindowDestroyedInTheCreatedEventEndsCreationSkipsTheLoopAndExitsWithZero) {
  MemoryPlatform platform;
  closingPlatform = &platform;
  Application app(platform, kClosingWhenCreated);
  EXPECT_EQ(app.Run(), 0);
  // clang-format off
  EXPECT_THAT(platform.calls, ElementsAre(
      "SetUpProcess",
      "CreateMainWindow 50 50 380 250 Tarnwick Ctrl+F1设置",
      "CreateLabel 0 0 40 24",
      "CreateWebView 0 0 160 112",
      "Offline false", "Silent true", "TextSize 2",
      "SW_SHOWNA 0x103", "SW_HIDE 0x102",
      "Close", "DestroyWindow 0x101", "PostQuit 0",
      // No moved or size-changed event, no showing, no message loop.
      "TearDownProcess"));
  // clang-format on
}

struct FailedCreation {
  const char* name;
  bool failMainWindow;
  bool failLabel;
  bool failWebView;
};

class FailedCreationTest : public ::testing::TestWithParam<FailedCreation> {};

TEST_P(FailedCreationTest, ShowsTheFatalBoxRunsNoHandlerAndExitsWithMinusOne) {
  MemoryPlatform platform;
  platform.failMainWindow = GetParam().failMainWindow;
  platform.failLabel = GetParam().failLabel;
  platform.failWebView = GetParam().failWebView;
  Application app(platform);
  EXPECT_EQ(app.Run(), -1);
  EXPECT_THAT(platform.CallsStartingWith("ShowFatalError"),
              ElementsAre("ShowFatalError 错误 运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n"));
  EXPECT_EQ(platform.calls.back(), "TearDownProcess");
  for (const char* unexpected : {"RegisterHotKey", "ReadItem", "WriteItem", "RunMessageLoop", "PostQuit", "SW_SHOW "}) {
    EXPECT_THAT(platform.CallsStartingWith(unexpected), IsEmpty()) << unexpected;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Windows, FailedCreationTest,
                         ::testing::Values(FailedCreation{"MainWindow", true, false, false},
                                           FailedCreation{"HotkeyLabel", false, true, false},
                                           FailedCreation{"GameView", false, false, true}),
                         CaseName());
// clang-format on

TEST(FatalError, AllocationFailureNamesTheBytesAskedFor) {
  EXPECT_EQ(FatalErrorText(AllocationFailureError(10240)), "运行时出错!\r\n\r\n错误信息：分配 10240 字节内存失败!\r\n");
  EXPECT_EQ(Text(kFatalErrorTitle), "\xB4\xED\xCE\xF3");  // 错误 in GBK
}

TEST(Wiring, HasExactlyTheProgramsSixRows) {
  std::vector<std::pair<UnitId, int>> rows;
  for (const Wiring& row : EventWiring()) rows.emplace_back(row.unit, row.event);
  EXPECT_THAT(
      rows, ElementsAre(
                std::pair{UnitId::kMainWindow, kEventCreated}, std::pair{UnitId::kMainWindow, kEventDestroying},
                std::pair{UnitId::kMainWindow, kEventSizeChanged}, std::pair{UnitId::kMainWindow, kEventFirstActivated},
                std::pair{UnitId::kGameView, kEventTitleChanged}, std::pair{UnitId::kHotkeyLabel, kEventFeedback}));
}

struct MoveCase {
  const char* name;
  Coordinate left, top, width, height;
  const char* expected;  // nullptr: nothing is moved
};

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveTest, AppliesGivenValuesAndKeepsTheOthers) {
  Program program;
  program.Start();  // the window stands at 50, 50, 800 x 600
  const MoveCase& c = GetParam();
  program.app->mainWindow().Move(c.left, c.top, c.width, c.height);
  const auto moves = program.platform.CallsStartingWith(MainRect(""));
  if (c.expected == nullptr) {
    EXPECT_THAT(moves, IsEmpty());
  } else {
    EXPECT_THAT(moves, ElementsAre(MainRect(c.expected)));
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rectangles, MoveTest,
    ::testing::Values(MoveCase{"AllOmitted", {}, {}, {}, {}, nullptr},
                      MoveCase{"SameRectangle", 50, 50, 800, 600, nullptr},
                      MoveCase{"LeftKeepsWidth", 100, {}, {}, {}, "100 50 800 600"},
                      MoveCase{"TopKeepsHeight", {}, 7, {}, {}, "50 7 800 600"},
                      MoveCase{"WidthMinusOneKeeps", {}, {}, -1, 300, "50 50 800 300"},
                      MoveCase{"HeightMinusOneKeeps", 0, 0, 640, -1, "0 0 640 600"},
                      MoveCase{"WidthMinusTwoIsApplied", {}, {}, -2, {}, "50 50 -2 600"},
                      MoveCase{"ExtremeValuesWrap", 2147483647, -2147483647 - 1, 2147483647, 5,
                               "2147483647 -2147483648 2147483647 5"}),
    CaseName());
// clang-format on

TEST(Move, SizeChangeRaisesResizeDuringTheMoveAndAPureMoveDoesNot) {
  Program program;
  program.Start();
  program.app->mainWindow().Move(10, 20);
  EXPECT_THAT(program.platform.calls, ElementsAre(MainRect("10 20 800 600")));
  program.platform.calls.clear();
  program.app->mainWindow().Move({}, {}, 1024, 768);
  EXPECT_THAT(program.platform.calls, ElementsAre(MainRect("10 20 1024 768"), ViewRect("0 0 1018 736")));
}

struct FirstShowingCase {
  const char* name;
  const char* stored;
  const char* showCommand;
};

class FirstShowingTest : public ::testing::TestWithParam<FirstShowingCase> {};

TEST_P(FirstShowingTest, ShowsByTheClampedStoredState) {
  Program program;
  program.Store("位置", GetParam().stored);
  program.Start(false);
  const auto shows = program.platform.CallsStartingWith("SW_");
  ASSERT_EQ(shows.size(), 3u);  // the two units, then the window
  EXPECT_EQ(shows.back(), std::string(GetParam().showCommand) + " 0x101");
  // Nothing is centred before the first showing.
  EXPECT_THAT(program.platform.CallsStartingWith("SetWindowPosition"), IsEmpty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(States, FirstShowingTest,
                         ::testing::Values(FirstShowingCase{"Normal", "0", "SW_SHOW"},
                                           FirstShowingCase{"CentredIsNotCentred", "1", "SW_SHOW"},
                                           FirstShowingCase{"Minimised", "2", "SW_SHOWMINIMIZED"},
                                           FirstShowingCase{"Maximised", "3", "SW_MAXIMIZE"},
                                           FirstShowingCase{"AboveThreeMaximises", "7", "SW_MAXIMIZE"},
                                           FirstShowingCase{"NegativeIsNormal", "-5", "SW_SHOW"},
                                           FirstShowingCase{"NoNumberIsNormal", "abc", "SW_SHOW"}),
                         CaseName());
// clang-format on

TEST(WindowState, CentredStartReadsBackAsNormal) {
  Program program;
  program.Store("位置", "1");
  program.Start();
  EXPECT_EQ(program.app->mainWindow().State(), 0);
}

struct StateWriteCase {
  const char* name;
  std::int32_t value;
  std::vector<std::string> calls;
};

class StateWriteTest : public ::testing::TestWithParam<StateWriteCase> {};

TEST_P(StateWriteTest, VisibleWindowActsOnTheClampedValue) {
  Program program;
  program.Start();
  program.app->mainWindow().SetState(GetParam().value);
  EXPECT_EQ(program.platform.CallsStartingWith("S"), GetParam().calls);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Values, StateWriteTest,
    ::testing::Values(StateWriteCase{"Normal", 0, {"SW_SHOWNORMAL 0x101"}},
                      StateWriteCase{"NegativeIsNormal", -1, {"SW_SHOWNORMAL 0x101"}},
                      StateWriteCase{"Centred", 1, {"SetWindowPosition 0x101 560 240"}},
                      StateWriteCase{"Minimised", 2, {"SW_MINIMIZE 0x101"}},
                      StateWriteCase{"Maximised", 3, {"SW_MAXIMIZE 0x101"}},
                      StateWriteCase{"AboveThreeMaximises", 7, {"SW_MAXIMIZE 0x101"}}),
    CaseName());
// clang-format on

TEST(WindowState, CentringTruncatesTowardZeroAndSkipsAWindowAlreadyThere) {
  Program program;
  program.Start();
  MainWindow& window = program.app->mainWindow();
  window.SetState(1);
  window.SetState(1);
  program.platform.screen = {700, 500};
  window.Move({}, {}, 801, 601);  // (700 - 801) / 2 = -50.5 and (500 - 601) / 2 = -50.5
  program.platform.calls.clear();
  window.SetState(1);
  EXPECT_THAT(program.platform.CallsStartingWith("SetWindowPosition"), ElementsAre("SetWindowPosition 0x101 -50 -50"));
}

TEST(WindowState, CentringComputesIn64Bits) {
  Program program;
  program.Start();
  MainWindow& window = program.app->mainWindow();
  window.Move({}, {}, -2147483647 - 1, {});  // 1920 - width does not fit in 32 bits
  program.platform.calls.clear();
  window.SetState(1);
  EXPECT_THAT(program.platform.CallsStartingWith("SetWindowPosition"),
              ElementsAre("SetWindowPosition 0x101 1073742784 240"));
}

TEST(WindowState, CentringAMinimisedWindowRestoresItFirst) {
  Program program;
  program.Start();
  MainWindow& window = program.app->mainWindow();
  window.SetState(3);
  window.SetState(2);
  EXPECT_EQ(window.State(), 2);  // maximised, then minimised
  program.platform.calls.clear();
  window.SetState(1);
  EXPECT_EQ(program.platform.CallsStartingWith("S"),
            (std::vector<std::string>{"SW_RESTORE 0x101", "SetWindowPosition 0x101 560 240"}));
  EXPECT_EQ(window.State(), 0);
}

TEST(WindowState, GeometryOfAMinimisedWindowIsTheMinimisedRectangle) {
  Program program;
  program.Start();
  program.app->mainWindow().SetState(2);
  EXPECT_EQ(program.app->mainWindow().Width(), 160);
  EXPECT_EQ(program.app->mainWindow().Left(), -32000);
}

TEST(FirstActivation, TapsShiftOnceAfterPaintingAndNeverAgain) {
  Program program;
  program.Start(false);
  EXPECT_THAT(program.platform.CallsStartingWith("PaintNow"), ElementsAre("PaintNow 0x101"));
  program.platform.Activate(false);
  program.platform.Activate(true);
  program.platform.Activate(false);
  program.platform.Activate(true);
  EXPECT_THAT(program.platform.CallsStartingWith("Key"), ElementsAre("KeyDown 16", "KeyUp 16"));
}

TEST(FirstActivation, AWindowOpenedMinimisedTapsShiftAtStartUp) {
  Program program;
  program.Store("位置", "2");
  program.Start(false);
  EXPECT_THAT(program.platform.CallsStartingWith("Key"), ElementsAre("KeyDown 16", "KeyUp 16"));
}

struct TapCase {
  const char* name;
  Key key1, key2, key3;
  std::vector<std::string> events;
};

class TapKeysTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapKeysTest, PressesInOrderThenReleasesInTheSameOrder) {
  MemoryPlatform platform;
  TapKeys(platform, GetParam().key1, GetParam().key2, GetParam().key3);
  EXPECT_EQ(platform.calls, GetParam().events);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, TapKeysTest,
    ::testing::Values(
        TapCase{"Shift", 16, {}, {}, {"KeyDown 16", "KeyUp 16"}},
        TapCase{"ZeroStillSent", 0, {}, {}, {"KeyDown 0", "KeyUp 0"}},
        TapCase{"ThreeKeys", 17, 16, 65, {"KeyDown 17", "KeyDown 16", "KeyDown 65", "KeyUp 17", "KeyUp 16", "KeyUp 65"}},
        TapCase{"ZeroSecondSkipped", 16, 0, 18, {"KeyDown 16", "KeyDown 18", "KeyUp 16", "KeyUp 18"}},
        TapCase{"LowEightBits", 0x141, {}, {}, {"KeyDown 65", "KeyUp 65"}},
        TapCase{"TextWithoutShiftState", Text("A"), Text("b"), {}, {"KeyDown 65", "KeyDown 66", "KeyUp 65", "KeyUp 66"}}),
    CaseName());
// clang-format on

TEST(Closing, SavesOnceAndExitsWithZero) {
  MemoryPlatform platform;
  platform.session = [&] {
    platform.Close();
    platform.windowEvents().OnMainWindowBeingDestroyed();  // a late notification raises nothing
  };
  Application app(platform);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(platform.CallsStartingWith("WriteItem Tarnwick 位置").size(), 1u);
  EXPECT_THAT(platform.CallsStartingWith("PostQuit"), ElementsAre("PostQuit 0"));
}

}  // namespace
}  // namespace tarnwick::testing
