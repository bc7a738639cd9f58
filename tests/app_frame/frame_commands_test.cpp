// The frame's global commands: every command a button, key or menu can carry
// is handled; pages, zoom, display switches, value steps and their notices,
// the exit family, the commands that go round through the map view, and the
// hardware keys.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/frame/ButtonBar.h"
#include "app/frame/FrameMessages.h"
#include "app/frame/PendingCommands.h"
#include "config/items/MapSym.h"
#include "app/ui/commands/CommandTable.h"
#include "app/ui/commands/KeyTable.h"
#include "app/ui/commands/MenuItemTable.h"
#include "app/ui/shell/HardwareKeys.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"
#include "platform/ui/window/hot_keys.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/window.h"
#include "tests/app_frame/support/frame_fixture.h"

namespace {

class FrameCommands : public mvtest::FrameTest {
 protected:
  void Command(int32_t id) {
    plat::SendMessage(hwnd, plat::WM_COMMAND, static_cast<plat::WPARAM>(id), 0);
    Pump();
  }
  CMapPage& Page() {
    CMapPage* page = nullptr;
    g_settings->GetCurrentOrFirstPage(page);
    return *page;
  }
};

// Whatever a tool button, key or menu item carries, the frame takes it: a
// command whose dialog is not built yet is in the one table of pending commands.
TEST_F(FrameCommands, EveryAssignableCommandIsHandled) {
  OpenFrame(240, 320);
  std::set<int32_t> ids;
  for (const CommandRow* table : {MapCommandTable(), TaskEditCommandTable()}) {
    for (const CommandRow* row = table; row->id >= 0; ++row) ids.insert(row->id);
  }
  for (const MenuItemRow& item : MenuItemTable()) ids.insert(item.command);
  for (int32_t id : {32109, 32118, 30105, 30112, 30115, 30350}) ids.insert(id);
  ids.erase(kNoActionCommand);
  for (int32_t id : ids) {
    if (id <= 0) continue;
    EXPECT_TRUE(frame->OnCmdMsg(static_cast<plat::UINT>(id), 0, nullptr, nullptr)) << id;
    Pump();
  }
  EXPECT_TRUE(plat::IsWindow(hwnd));
}

TEST_F(FrameCommands, PendingCommandsChangeNothingVisible) {
  OpenFrame(240, 320);
  Pump();
  const int32_t page = g_settings->GetPageIndex();
  for (const PendingCommand& pending : PendingCommands()) {
    for (int32_t id = pending.first; id <= pending.last; ++id) Command(id);
  }
  EXPECT_EQ(g_settings->GetPageIndex(), page);
  // Each only tells the pilot what will serve it.
  size_t commands = 0;
  for (const PendingCommand& pending : PendingCommands()) commands += static_cast<size_t>(pending.last - pending.first + 1);
  ASSERT_EQ(app.notices.size(), commands);
  for (const auto& notice : app.notices) EXPECT_EQ(notice.title.rfind(L"Not yet available: ", 0), 0u) << plat::WideToUtf8(notice.title);
  EXPECT_TRUE(app.changes.empty());
  EXPECT_TRUE(app.exitKinds.empty());
  EXPECT_EQ(plat::GetActiveWindow(), hwnd) << "no window opened";
}

// The thermal view is the map view's own command: a frame whose pane has no
// map takes it without a "not yet" notice, from a menu or from the assistant.
TEST_F(FrameCommands, TheThermalViewIsTheMapViewsCommand) {
  OpenFrame(240, 320);
  Pump();
  plat::SendMessage(hwnd, WM_MV_FRAME_COMMAND, 30120, 1);
  Command(30120);
  Pump();
  EXPECT_TRUE(app.notices.empty());
}

TEST_F(FrameCommands, PageCommandsMoveThroughThePagesAndTheMaps) {
  struct Case {
    int32_t from;
    int32_t command;
    int32_t to;
  };
  const Case cases[] = {
      {0, 30303, 1},   {1, 30303, -2},  {-2, 30304, 1},  {0, 30304, -1},  {1, 30325, 0},   {1, 30352, 0},
      {0, 30326, 1},   {0, 30353, 1},   {0, 30327, -1},  {0, 30328, -2},  {-1, 30329, 0},  {1, 30329, 0},
      {-2, 30329, 1},  {0, 30329, 1},
  };
  OpenFrame(240, 320);
  for (const Case& c : cases) {
    g_settings->SetPageIndex(c.from);
    Command(c.command);
    EXPECT_EQ(g_settings->GetPageIndex(), c.to) << c.command << " from " << c.from;
  }
}

TEST_F(FrameCommands, ZoomStepsChangeTheScaleAndTheZoomButtonShowsIt) {
  OpenFrame(240, 320);
  Page().screenDist = 35000.0;
  Command(30301);
  const double in = Page().screenDist;
  EXPECT_LT(in, 35000.0);
  EXPECT_EQ(ToolButtonText(30300), std::to_wstring(static_cast<int>(in / 1000)) + L".0");
  Command(30302);
  Command(30302);
  EXPECT_GT(Page().screenDist, 35000.0);
  g_settings->SetPageIndex(CSettings::kStatisticsPage);
  EXPECT_EQ(ToolButtonText(30300), L"Back");
  const double kept = Page().screenDist;
  Command(30301);
  EXPECT_EQ(Page().screenDist, kept) << "no map page: no zoom";
}

TEST_F(FrameCommands, DisplaySwitchesFlipTheirSettingAnnounceTheirBitsAndShowOnTheButtons) {
  struct Case {
    int32_t command;
    bool CMapPage::*flag;
    uint32_t bits;
  };
  const Case cases[] = {
      {30312, &CMapPage::showMap, 512},       {30313, &CMapPage::showAirspace, 32},
      {30314, &CMapPage::showWp, 0x8000},     {30324, &CMapPage::showTask, 0x80000},
      {30335, &CMapPage::showFai, 512},
  };
  OpenFrame(240, 320);
  for (const Case& c : cases) {
    const bool before = Page().*c.flag;
    app.changes.clear();
    Command(c.command);
    EXPECT_NE(Page().*c.flag, before) << c.command;
    EXPECT_EQ(app.changes, std::vector<uint32_t>{c.bits}) << c.command;
  }
  Page().showMap = true;
  Page().showAirspace = false;
  Page().showWp = true;
  Page().showTask = false;
  EXPECT_EQ(ToolButtonText(30323), L"M-W-");
  g_settings->SetPageIndex(CSettings::kInfoPage);
  EXPECT_EQ(ToolButtonText(30323), L"----");
  app.changes.clear();
  Command(30312);
  EXPECT_TRUE(app.changes.empty()) << "no map page: nothing to switch";
}

// "Side view" (also a tap on the side view itself) shows or hides the page's
// side view item; a page without one is left alone.
TEST_F(FrameCommands, TheSideViewCommandShowsAndHidesThePagesSideView) {
  OpenFrame(240, 320);
  CMapSym* side = Page().FindSym(5);
  ASSERT_NE(side, nullptr);
  side->SetVisible(false);
  Command(30347);
  EXPECT_TRUE(side->IsVisible(&Page()));
  Command(30347);
  EXPECT_FALSE(side->IsVisible(&Page()));
  EXPECT_TRUE(app.notices.empty()) << "no 'not yet' notice";
}

// A button assigned a switch shows it checked while it is on: the page's side
// view, and the flight computer's engine switch (through its source).
TEST_F(FrameCommands, SwitchButtonsAreCheckedWhileTheSideViewOrTheEngineIsOn) {
  OpenFrame(240, 320);
  static bool engine = false;
  SetEngineSwitchSource([] { return engine; });
  std::vector<KeyRow> rows = MapKeyTable();
  for (KeyRow& row : rows) {
    if (row.id == kFirstToolButtonKey) row.action = 30347;
    if (row.id == kFirstToolButtonKey + 1) row.action = 30345;
  }
  SaveKeyAssignments(rows);
  BuildKeyAssignmentTable();
  CMapSym* side = Page().FindSym(5);
  ASSERT_NE(side, nullptr);
  for (bool on : {true, false}) {
    side->SetVisible(on);
    engine = on;
    EXPECT_EQ(DescribeToolButton(kFirstToolButtonKey).checked, on);
    EXPECT_EQ(DescribeToolButton(kFirstToolButtonKey + 1).checked, on);
  }
  SetEngineSwitchSource(nullptr);
  engine = true;
  EXPECT_FALSE(DescribeToolButton(kFirstToolButtonKey + 1).checked) << "no engine switch known";
  FreeKeyAssignmentTable();
}

TEST_F(FrameCommands, TerrainSwitchNegatesTheResolutionAndTheFaiAreaTurnsOnlyWhenShown) {
  OpenFrame(240, 320);
  Page().terrainResolution = 3;
  Command(30331);
  EXPECT_EQ(Page().terrainResolution, -3);
  Command(30331);
  EXPECT_EQ(Page().terrainResolution, 3);
  Page().showFai = false;
  app.changes.clear();
  Command(30336);
  EXPECT_EQ(g_settings->taskOptions.faiAreaIndex1, 0);
  EXPECT_TRUE(app.changes.empty());
  Page().showFai = true;
  Command(30336);
  EXPECT_EQ(g_settings->taskOptions.faiAreaIndex1, 1);
  EXPECT_EQ(g_settings->taskOptions.faiAreaIndex2, 1);
  EXPECT_EQ(app.changes, std::vector<uint32_t>{512});
}

// "Mc +" / "Mc -": the first press only shows the value; a press while it is
// shown steps it on the grid of the shown value, in the pilot's unit.
TEST_F(FrameCommands, MacCreadyStepsOnlyWhileItsNoticeIsShown) {
  struct Case {
    const wchar_t* unit;
    double mc;  // m/s
    double step;
    bool shown;
    int32_t command;
    double after;  // m/s
    const wchar_t* notice;
  };
  const Case cases[] = {
      {L"m/s", 1.0, 0.5, false, 30319, 1.0, L"Mc: 1.0"},
      {L"m/s", 1.0, 0.5, true, 30319, 1.5, L"Mc: 1.5"},
      {L"m/s", 1.04, 0.5, true, 30320, 0.5, L"Mc: 0.5"},
      {L"m/s", 0.2, 0.5, true, 30320, 0.0, L"Mc: 0.0"},
      {L"kts", 1.0, 0.5, true, 30319, 2.4 / 1.943844, L"Mc: 2.4"},
  };
  OpenFrame(240, 320);
  for (const Case& c : cases) {
    ASSERT_TRUE(g_activeUnits->SetUnitName(EQuantity::VertSpeed, c.unit));
    g_settings->polar.mc = c.mc;
    g_settings->flightProps.mcStep = c.step;
    app.notices.clear();
    if (c.shown) app.notices.push_back(UiNotice{1});
    const int changes = app.mcChanges;
    Command(c.command);
    EXPECT_NEAR(g_settings->polar.mc, c.after, 1e-3) << c.unit << " " << c.mc << " " << c.command;
    EXPECT_EQ(app.mcChanges, changes + (c.shown ? 1 : 0));
    ASSERT_FALSE(app.notices.empty());
    const UiNotice& notice = app.notices.back();
    EXPECT_EQ(notice.kind, 1);
    EXPECT_EQ(notice.durationMs, 5000u);
    EXPECT_EQ(notice.titleSizePercent, 140);
    EXPECT_EQ(notice.title.rfind(c.notice, 0), 0u) << std::string(notice.title.begin(), notice.title.end());
  }
}

// "Mc": MacCready becomes the polar's sink at the view's airspeed, taken as
// indicated at the aircraft's altitude; without an airspeed it becomes 0.
// Either way the value is told to the instruments and shown.
TEST_F(FrameCommands, MacCreadyFromTheAirspeedIsThePolarsSinkThere) {
  OpenFrame(240, 320);
  ASSERT_TRUE(g_activeUnits->SetUnitName(EQuantity::VertSpeed, L"m/s"));
  g_settings->polar.Recalc(false);
  struct Case {
    double airspeed;  // true, m/s
    double altitude;
    double indicated;  // what the polar is read at
  };
  const double unset = mvtest::RecordingPane::kNoAirspeed;
  // At 3000 m the indicated speed is some 14 % below the true one.
  const Case cases[] = {{unset, unset, unset}, {30.0, unset, 30.0}, {40.0, 50.0, 40.0}, {40.0, 3000.0, 40.0 * 0.8617}};
  for (const Case& c : cases) {
    pane->airspeed = c.airspeed;
    pane->airspeedAltitude = c.altitude;
    g_settings->polar.mc = 2.5;
    app.notices.clear();
    const int changes = app.mcChanges;
    Command(30356);
    const double expected = c.indicated == unset ? 0.0 : g_settings->polar.GetSink(c.indicated);
    EXPECT_NEAR(g_settings->polar.mc, expected, 0.01) << c.airspeed << " at " << c.altitude;
    if (c.indicated != unset) EXPECT_GT(expected, 0.3);
    EXPECT_EQ(app.mcChanges, changes + 1);
    ASSERT_EQ(app.notices.size(), 1u);
    EXPECT_EQ(app.notices[0].kind, 1);
    EXPECT_EQ(app.notices[0].title.rfind(L"Mc: ", 0), 0u);
  }
}

// The volume steps by "AudioVolumeStep" within 0..100, only while its notice
// is shown and only when it is known.
TEST_F(FrameCommands, VolumeStepsOnlyWhileItsNoticeIsShown) {
  struct Case {
    int32_t volume;
    int32_t step;
    bool shown;
    int32_t command;
    int32_t after;
    bool told;  // the instruments and the speaker are told
    const wchar_t* notice;
  };
  const Case cases[] = {
      {60, 5, false, 30321, 60, false, L"Vol: 60%"},
      {60, 5, true, 30321, 65, true, L"Vol: 65%"},
      {60, 10, true, 30322, 50, true, L"Vol: 50%"},
      {98, 5, true, 30321, 100, true, L"Vol: 100%"},
      {3, 5, true, 30322, 0, true, L"Vol: 0%"},
      {-16384, 5, true, 30321, -16384, false, L"N/A"},
      {-16384, 5, true, 30322, -16384, false, L"Not available"},
  };
  OpenFrame(240, 320);
  for (const Case& c : cases) {
    SetSpeakerVolumeSetting(c.volume);
    g_settings->system.audioVolumeStep = c.step;
    app.notices.clear();
    if (c.shown) app.notices.push_back(UiNotice{2});
    const int changes = app.mcChanges;
    Command(c.command);
    EXPECT_EQ(GetSpeakerVolumeSetting(), c.after) << c.volume << " " << c.command;
    EXPECT_EQ(app.mcChanges, changes + (c.told ? 1 : 0)) << c.volume << " " << c.command;
    ASSERT_FALSE(app.notices.empty());
    EXPECT_EQ(app.notices.back().kind, 2);
    EXPECT_EQ(app.notices.back().title, c.notice);
  }
  SetSpeakerVolumeSetting(60);
}

TEST_F(FrameCommands, NoticeCommandsAndThePilotEvent) {
  OpenFrame(240, 320);
  g_settings->hardware.audioStf = false;
  Command(30357);
  EXPECT_TRUE(g_settings->hardware.audioStf);
  ASSERT_EQ(app.notices.size(), 1u);
  EXPECT_EQ(app.notices[0].kind, 52);
  EXPECT_EQ(app.notices[0].title, L"STF audio: ON");
  Command(30357);
  EXPECT_EQ(app.notices.back().title, L"STF audio: OFF");
  for (int32_t id : {30358, 30359}) {
    Command(id);
    EXPECT_EQ(app.notices.back().kind, 53);
    EXPECT_EQ(app.notices.back().title, L"No action");
  }
  Command(30346);
  EXPECT_EQ(app.pilotEvents, 1);
}

TEST_F(FrameCommands, ExitCommandsAskForTheirKindOfExit) {
  OpenFrame(240, 320);
  for (int32_t id : {57665, 32100, 32101, 32103, 32109, 32118}) Command(id);
  EXPECT_EQ(app.exitKinds, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(plat::IsWindow(hwnd)) << "not confirmed: the frame stays";
}

// A forwarded command reaches the map view as its target and comes back to the
// frame with its parameter, as the map view passes it on.
TEST_F(FrameCommands, ForwardedCommandsGoRoundThroughTheMapView) {
  struct Case {
    int32_t command;
    plat::WPARAM target;
    plat::LPARAM parameter;
  };
  const Case cases[] = {
      {30300, 30103, 0}, {30307, 30106, 0}, {30308, 30104, 0}, {30309, 30101, 0},    {30310, 30102, 0},
      {30311, 30111, 0}, {30315, 30113, 0}, {30316, 30100, -100}, {30317, 57664, 0}, {30323, 30114, 0},
      {30332, 30118, 0}, {30337, 30123, 0}, {30340, 30124, 0}, {30341, 30125, 0},    {30343, 30127, 0},
      {30349, 30348, 0}, {30354, 31006, 0}, {30129, 30099, 0}, {30998, 30130, 0},
  };
  OpenFrame(240, 320);
  for (const Case& c : cases) {
    pane->received.clear();
    plat::SendMessage(hwnd, WM_MV_FRAME_COMMAND, 1, 77);  // a parameter left from before
    Command(c.command);
    ASSERT_EQ(pane->received.size(), 1u) << c.command;
    EXPECT_EQ(pane->received[0].msg, WM_MV_MAP_COMMAND);
    EXPECT_EQ(pane->received[0].wParam, c.target) << c.command;
    EXPECT_EQ(frame->CommandParameter(), c.parameter) << c.command;
  }
}

// The hardware buttons the shell defines reach the map view's place while the
// frame is in front, and run the command assigned to them.
TEST_F(FrameCommands, HardwareKeysReachTheMapViewAndRunTheirCommands) {
  for (const wchar_t* key : {L"40C1", L"40C2", L"40C3", L"40C4"}) {
    plat::RegKey reg;
    ASSERT_EQ(reg.Create(plat::RegHive::LocalMachine, std::wstring(L"SOFTWARE\\Microsoft\\Shell\\Keys\\") + key), 0);
    reg.SetString(L"", L"\\Windows\\App.lnk");
    reg.SetString(L"Name", key);
  }
  SetHotKeyGrabMode(1);
  ReadShellKeyNames();
  OpenFrame(240, 320);
  plat::SendMessage(hwnd, plat::WM_ACTIVATE, plat::MAKEWPARAM(plat::WA_ACTIVE, 0), 0);
  for (unsigned vk = 0xC1; vk <= 0xC4; ++vk) EXPECT_EQ(plat::FindHotKey(vk), pane->m_hWnd) << vk;
  struct Case {
    unsigned vk;
    int32_t page;
    const wchar_t* notice;
  };
  const Case cases[] = {{0xC1, 0, L"Mc: "}, {0xC2, 0, L"Mc: "}, {0xC4, -1, nullptr}, {0xC3, 0, nullptr}};
  for (const Case& c : cases) {
    app.notices.clear();
    plat::InjectKey(c.vk, true);
    plat::InjectKey(c.vk, false);
    Pump();
    EXPECT_EQ(g_settings->GetPageIndex(), c.page) << c.vk;
    EXPECT_EQ(!app.notices.empty(), c.notice != nullptr) << c.vk;
  }
  plat::SendMessage(hwnd, plat::WM_ACTIVATE, plat::MAKEWPARAM(plat::WA_INACTIVE, 0), 0);
  EXPECT_EQ(plat::FindHotKey(0xC1), nullptr) << "another program gets its buttons back";
  plat::SendMessage(hwnd, plat::WM_ACTIVATE, plat::MAKEWPARAM(plat::WA_ACTIVE, 0), 0);
  EXPECT_EQ(plat::FindHotKey(0xC1), pane->m_hWnd);
  SetHotKeyGrabMode(0);
}

// Without the shell's key table nothing is grabbed: the keys reach the
// focused map view as key presses and run their commands all the same.
TEST_F(FrameCommands, KeysReachTheFocusedMapViewWhenNothingIsGrabbed) {
  OpenFrame(240, 320);
  EXPECT_EQ(plat::FindHotKey(0xC2), nullptr);
  EXPECT_EQ(plat::GetFocus(), pane->m_hWnd);
  struct Case {
    unsigned vk;
    int32_t page;
    size_t notices;
  };
  const Case cases[] = {{0xC2, 0, 1}, {0xC4, -1, 1}, {39 /* right */, 0, 1}, {0xC3, 0, 1}, {0xC9, 0, 1}};
  for (const Case& c : cases) {
    plat::InjectKey(c.vk, true);
    plat::InjectKey(c.vk, false);
    Pump();
    EXPECT_EQ(g_settings->GetPageIndex(), c.page) << c.vk;
    EXPECT_EQ(app.notices.size(), c.notices) << c.vk;
  }
}

}  // namespace
