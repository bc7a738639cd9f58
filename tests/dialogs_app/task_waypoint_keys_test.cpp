// Choosing waypoints for the task by keys: the on-screen keyboard as a
// waypoint picker over a target that takes waypoints, the task lists' typed
// search and arrow browsing, and the alternative starts dialog driven as a
// pilot does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/shell/UiMessages.h"
#include "core/geo/UnitConverter.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/keyboard/KeyboardDlg.h"
#include "dialogs/app/task/TaskKeySearch.h"
#include "dialogs/app/task/TaskStartsDlg.h"
#include "dialogs/app/task/TypedName.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/window/paint.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_classes.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/support/test_paths.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/tasks/ActiveTask.h"
#include "waypoints/tasks/TaskUnits.h"

using namespace plat;

namespace {

constexpr const char* kHeader = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
// In container order; the keyboard sorts them by name.
constexpr const char* kTaskWaypointKeysPoints =
    "\"Murnau\",\"MUR\",DE,4740.000N,01112.000E,600m,1,,,,\r\n"
    "\"Bern\",\"BER\",CH,4657.000N,00727.000E,500m,1,,,,\r\n"
    "\"Munich\",\"MUN\",DE,4808.000N,01135.000E,520m,1,,,,\r\n"
    "\"Abtsdorf\",\"ABT\",DE,4753.000N,01254.000E,480m,1,,,,\r\n"
    "\"Zell\",\"ZEL\",AT,4719.000N,01247.000E,750m,1,,,,\r\n";

// A window that takes waypoints from the keyboard, as a task list does.
class CWaypointTarget : public CWnd {
 public:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg != WM_MV_KEYBOARD_TARGET) return CWnd::WindowProc(msg, wParam, lParam);
    if (wParam == 2) return lParam != 0 ? 1 : 0;
    if (wParam != 3) return 0;
    ++handed;
    auto* wp = reinterpret_cast<CWpItem*>(lParam);
    chosen = wp ? std::wstring(wp->GetName()) : L"(none)";
    return 1;
  }
  std::wstring chosen;
  int handed = 0;
};

class TaskWaypointKeys : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    m_root = std::filesystem::canonical(mvtest::MakeTempDir("taskkeys")).string();
    ASSERT_EQ(SetDeviceRoot(m_root), 0);
    g_activeUnits = &m_units;
    GetWpContainer()->RemoveAll();
    GetEditTask().Clear();
    GetEditTask().ResetNavigation();
    RegisterAppDialogTemplates();
    std::ofstream(m_root + "/keys.cup", std::ios::binary) << kHeader << kTaskWaypointKeysPoints;
    int32_t count = 0;
    ASSERT_TRUE(GetWpContainer()->LoadFile(L"\\keys.cup", count, true));
    ASSERT_EQ(GetWpContainer()->GetCount(), 5);
  }
  void TearDown() override {
    GetEditTask().Clear();
    GetWpContainer()->RemoveAll();
    g_activeUnits = nullptr;
    std::filesystem::remove_all(m_root);
    UiScreenTest::TearDown();
  }
  CWnd* Frame() { return CWnd::FromHandle(m_frame); }

  // The keys a pilot may press now, as characters.
  static std::wstring EnabledKeys() {
    std::wstring keys;
    for (int id = kFirstKeyId; id < kFirstKeyId + kKeyCount; ++id)
      if (IsWindowEnabled(CTestDriver::Control(id))) keys += GetWindowText(CTestDriver::Control(id));
    return keys;
  }
  static std::wstring Selected() {
    DWORD start = 0, end = 0;
    SendMessage(CTestDriver::Control(kKeyboardEditId), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                reinterpret_cast<LPARAM>(&end));
    return CTestDriver::GetText(kKeyboardEditId).substr(start, end - start);
  }
  // The names of the task's points (or starts), in order.
  static std::vector<std::wstring> Names(CItfContainer& points) {
    std::vector<std::wstring> names;
    for (int32_t i = 0; i < points.GetCount(); ++i) {
      auto* p = static_cast<CTaskRunPoint*>(points.GetAt(i, ITF_LOCK_SHARED, 1000));
      names.push_back(p ? p->name : L"?");
      if (!p) continue;
      p->Unlock(ITF_LOCK_SHARED);
      p->Release();
    }
    return names;
  }

  CUnitConverter m_units;
  std::string m_root;
};

int KeyId(wchar_t c) {
  for (int key = 0; key < kKeyCount; ++key)
    if (KeyCharacter(0, key) == c) return kFirstKeyId + key;
  return 0;
}

// Typing M and U completes to Munich (its rest selected, so the next key
// replaces it), only N and R stay pressable; R gives Murnau; ">>" steps on
// through the names and wraps; OK hands the waypoint to the target.
TEST_F(TaskWaypointKeys, TheKeyboardCompletesAWaypointNameAndHandsTheWaypointOver) {
  RegisterControlClasses();
  CWaypointTarget target;
  ASSERT_TRUE(target.Create(L"Static", L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, Frame(), 1));
  CKeyboardDlg keyboard(Frame(), target.m_hWnd, true);
  CTestDriver driver;
  std::wstring title, afterMU, selectedMU, keysMU, afterR, afterNext, afterWrap, keysAll;
  driver.Then([&] {
    title = GetWindowText(CTestDriver::ActiveDialog());
    keysAll = EnabledKeys();
    CTestDriver::Click(KeyId(L'M'));
    CTestDriver::Click(KeyId(L'U'));
    afterMU = CTestDriver::GetText(kKeyboardEditId);
    selectedMU = Selected();
    keysMU = EnabledKeys();
    CTestDriver::Click(KeyId(L'R'));
    afterR = CTestDriver::GetText(kKeyboardEditId);
    CTestDriver::Click(kNextNameId);
    afterNext = CTestDriver::GetText(kKeyboardEditId);
    CTestDriver::Click(kNextNameId);
    afterWrap = CTestDriver::GetText(kKeyboardEditId);
    CTestDriver::Click(kPrevNameId);
    CTestDriver::Click(kPrevNameId);
    CTestDriver::Command(IDOK);
  });
  EXPECT_EQ(keyboard.DoModal(), IDOK);
  EXPECT_EQ(title, L"Please select waypoint");
  EXPECT_EQ(keysAll, L"ABMZ");
  EXPECT_EQ(afterMU, L"Munich");
  EXPECT_EQ(selectedMU, L"nich");
  EXPECT_EQ(keysMU, L"NR");
  EXPECT_EQ(afterR, L"Murnau");
  EXPECT_EQ(afterNext, L"Zell");
  EXPECT_EQ(afterWrap, L"Abtsdorf");
  EXPECT_EQ(target.handed, 1);
  EXPECT_EQ(target.chosen, L"Murnau");
  target.DestroyWindow();
}

// Typed search in the container's order (the task editor neither sorts nor
// filters): a character no name continues is dropped; backspacing the text
// away brings the point back as it was; from the empty row a point is
// appended, and taken away again when its text is backspaced away.
TEST_F(TaskWaypointKeys, TypingANameChoosesTheFirstWaypointBeginningWithIt) {
  CWpEnumMid snapshot(GetWpContainer());
  snapshot.Refresh(GetWpContainer());
  CActiveTask& task = GetEditTask();
  CTaskKeySearch keys(snapshot, task, 100);
  keys.SetRow(0);  // the empty row of an empty task
  EXPECT_TRUE(keys.OnChar(L'm'));
  EXPECT_EQ(Names(task), std::vector<std::wstring>{L"Murnau"});
  EXPECT_TRUE(keys.OnChar(L'u'));
  EXPECT_TRUE(keys.OnChar(L'n'));
  EXPECT_EQ(Names(task), std::vector<std::wstring>{L"Munich"});
  EXPECT_FALSE(keys.OnChar(L'q'));
  EXPECT_EQ(keys.Text(), L"mun");
  for (int i = 0; i < 3; ++i) keys.OnChar(8);
  EXPECT_TRUE(Names(task).empty());

  // A point that was there: the first character's backup comes back.
  keys.SetRow(1);
  keys.SetRow(0);
  EXPECT_TRUE(keys.OnChar(L'z'));
  EXPECT_TRUE(keys.OnChar(L'e'));
  keys.SetRow(1);  // another row: a new text
  EXPECT_TRUE(keys.OnChar(L'b'));
  EXPECT_EQ(Names(task), (std::vector<std::wstring>{L"Zell", L"Bern"}));
  keys.SetRow(0);
  EXPECT_TRUE(keys.OnChar(L'a'));
  EXPECT_EQ(Names(task)[0], L"Abtsdorf");
  EXPECT_TRUE(keys.OnChar(8));
  EXPECT_EQ(Names(task), (std::vector<std::wstring>{L"Zell", L"Bern"}));
}

// Left and right step from the point's waypoint through the snapshot; held
// past ten repeats they jump by min(10, floor(sqrt(count))).
TEST_F(TaskWaypointKeys, ArrowsBrowseTheWaypointsAndJumpWhenHeld) {
  EXPECT_EQ(CTaskKeySearch::JumpStep(0), 1);
  EXPECT_EQ(CTaskKeySearch::JumpStep(5), 2);
  EXPECT_EQ(CTaskKeySearch::JumpStep(50), 7);
  EXPECT_EQ(CTaskKeySearch::JumpStep(500), 10);
  CWpEnumMid snapshot(GetWpContainer());
  snapshot.Refresh(GetWpContainer());
  std::vector<std::wstring> order;
  for (int32_t i = 0; i < snapshot.GetCount(); ++i) {
    CWpItem* wp = snapshot.GetItem(i, ITF_LOCK_SHARED);
    order.push_back(std::wstring(wp->GetName()));
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
  }
  CActiveTask& task = GetEditTask();
  CTaskKeySearch keys(snapshot, task, 100);
  keys.SetRow(0);
  // On the empty row a single press does nothing: there is no waypoint to step from.
  EXPECT_FALSE(keys.OnArrow(1, 1));
  keys.OnKeyUp();
  ASSERT_TRUE(keys.OnChar(order[1][0]));
  ASSERT_EQ(Names(task)[0], order[1]);
  EXPECT_TRUE(keys.OnArrow(1, 1));
  EXPECT_EQ(Names(task)[0], order[2]);
  EXPECT_TRUE(keys.OnArrow(-1, 1));
  EXPECT_TRUE(keys.OnArrow(-1, 1));
  EXPECT_TRUE(keys.OnArrow(-1, 1));  // wraps to the last
  EXPECT_EQ(Names(task)[0], order[4]);
  // Held: the repeats count up; past ten the jump is 2 for five waypoints.
  EXPECT_TRUE(keys.OnArrow(1, 11));
  EXPECT_EQ(Names(task)[0], order[1]);
  keys.OnKeyUp();
  EXPECT_TRUE(keys.OnArrow(1, 1));
  EXPECT_EQ(Names(task)[0], order[2]);
}

// The starts dialog: "Add" opens the keyboard on the empty row and the
// chosen waypoint becomes a new start; "Delete" on the empty row asks
// nothing; "Goto" on a start makes it the task's start, the old start
// joining the alternatives, and closes the dialog.
TEST_F(TaskWaypointKeys, AStartAddedOnTheKeyboardBecomesTheTaskStartByGoto) {
  CActiveTask& task = GetEditTask();
  CWpEnumMid snapshot(GetWpContainer());
  snapshot.Refresh(GetWpContainer());
  for (const wchar_t* name : {L"Bern", L"Zell"}) {
    CTaskRunPoint* point = CTaskRunPoint::Alloc();
    CWpItem* wp = snapshot.GetItem(snapshot.FindNearestByName(name, 0, 0, 1e9, false), ITF_LOCK_SHARED);
    point->SetWaypoint(wp, true);
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
    task.AddPoint(point);
    point->Release();
  }
  CTaskStartsDlg dialog(snapshot, nullptr, Frame());
  CTestDriver driver;
  std::wstring keyboardTitle, listAfterAdd;
  driver.Then([] { CTestDriver::Command(kStartsAdd); })
      .ThenWhen([] { return GetWindowText(CTestDriver::ActiveDialog()) == L"Please select waypoint"; },
                [&] {
                  keyboardTitle = GetWindowText(CTestDriver::ActiveDialog());
                  CTestDriver::Click(KeyId(L'M'));
                  CTestDriver::Click(KeyId(L'U'));
                  CTestDriver::Command(IDOK);
                })
      .ThenWhen([] { return GetWindowText(CTestDriver::ActiveDialog()) != L"Please select waypoint"; },
                [&] {
                  // The new empty row is selected; Delete there asks nothing.
                  CTestDriver::Command(kStartsDelete);
                  CTestDriver::SelectItem(1061, 0);
                  CTestDriver::Command(kStartsGoto);
                });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(keyboardTitle, L"Please select waypoint");
  EXPECT_EQ(Names(task), (std::vector<std::wstring>{L"Munich", L"Zell"}));
  EXPECT_EQ(Names(task.starts), std::vector<std::wstring>{L"Bern"});
}


TEST(TypedName, TheFocusedRowShowsTheTypedTextThenTheRestOfTheName) {
  const struct {
    const wchar_t* name;
    const wchar_t* typed;
    bool focused;
    const wchar_t* shown;
    const wchar_t* rest;
  } cases[] = {
      {L"MOUNT ALPHA", L"MO", true, L"MO", L"UNT ALPHA"},
      {L"MOUNT ALPHA", L"MO", false, L"MOUNT ALPHA", L""},
      {L"MOUNT ALPHA", L"", true, L"MOUNT ALPHA", L""},
      {L"MO", L"MOUNT", true, L"MOUNT", L""},  // typed past the name: no rest
      {L"Bern", L"Bern", true, L"Bern", L""},
  };
  for (const auto& c : cases) {
    const STypedName split = SplitTypedName(c.name, c.typed, c.focused);
    EXPECT_EQ(split.typed, c.shown) << c.name << " / " << c.typed;
    EXPECT_EQ(split.rest, c.rest) << c.name << " / " << c.typed;
  }
}

// Pure yellow pixels of a row of the list on the screen.
int YellowPixels(HWND list, int row) {
  RECT r{};
  SendMessage(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  POINT at{r.left, r.top};
  ClientToScreen(list, &at);
  CSurface& screen = *GetScreenSurface();
  int yellow = 0;
  for (int y = 0; y < r.bottom - r.top; ++y)
    for (int x = 0; x < r.right - r.left; ++x) {
      const COLORREF c = screen.GetPixel(at.x + x, at.y + y);
      yellow += GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 80;
    }
  return yellow;
}

// Typing "MU" on the starts list's empty row appends Murnau (the container's
// first "MU"): that row shows the typed text and the rest of the name in
// yellow, until another row takes the focus.
TEST_F(TaskWaypointKeys, TheStartsListShowsTheRestOfATypedNameInYellow) {
  CWpEnumMid snapshot(GetWpContainer());
  snapshot.Refresh(GetWpContainer());
  CTaskStartsDlg dialog(snapshot, nullptr, Frame());
  CTestDriver driver;
  int whileTyped = -1, otherRow = -1, afterMoving = -1;
  driver
      .Then([&] {
        HWND list = CTestDriver::Control(1061);
        SetFocus(list);
        CTestDriver::TypeText(L"MU");
        CTestDriver::PumpUntilIdle();
        whileTyped = YellowPixels(list, 0);
        otherRow = YellowPixels(list, 1);
        CTestDriver::SelectItem(1061, 1);
        CTestDriver::PumpUntilIdle();
        afterMoving = YellowPixels(list, 0);
        CTestDriver::Command(IDCANCEL);
      });
  dialog.DoModal();
  EXPECT_EQ(Names(GetEditTask().starts), std::vector<std::wstring>{L"Murnau"});
  EXPECT_GT(whileTyped, 10) << "\"rnau\" in yellow";
  EXPECT_EQ(otherRow, 0);
  EXPECT_EQ(afterMoving, 0);
}

}  // namespace
