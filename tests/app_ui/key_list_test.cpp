/*
 * Drives a list of key assignments on a property page with injected stylus input and checks what
 * the list shows, how it scrolls and what it saves. The fixture registers two page templates and
 * builds the assignment table from settings with one user key; the page then attaches its list
 * control and fills it from that table. Test bodies run as driver callbacks while the sheet's
 * modal loop is running, so a body has to end the sheet with a command before DoModal can return.
 * The table and the settings are globals, so the table is freed both before and after a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ui/commands/KeyTable.h"
#include "app/ui/dialogs/VtxPropSheet.h"
#include "app/ui/lists/KeyAssignListCtrl.h"
#include "config/settings/Settings.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/input.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "tests/app_ui/support/ui_screen.h"

using namespace plat;

namespace {

constexpr int kCommandsPage = 150;
constexpr int kOtherPage = 151;
constexpr int kKeys = 1501;

class CCommandsPage : public CVtxPropPage {
 public:
  CCommandsPage() { SetTemplate(kCommandsPage, kCommandsPage, kCommandsPage); }
  CKeyAssignListCtrl m_keys;
  // The list window exists only once the dialog has been created from its template, so it is
  // attached here and not in the constructor. Fill comes after the attachment because it needs a
  // window to put rows into.
  bool OnInitDialogBody() override {
    CVtxPropPage::OnInitDialogBody();
    m_keys.SubclassDlgItem(kKeys, this);
    m_keys.Fill();
    return true;
  }
};

class COtherPage : public CVtxPropPage {
 public:
  COtherPage() { SetTemplate(kOtherPage, kOtherPage, kOtherPage); }
};

class KeyListTest : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    DialogTemplate page;
    page.id = kCommandsPage;
    page.style = WS_CHILD | DS_SETFONT;
    page.cx = 156;
    page.cy = 140;
    page.caption = L"Commands";
    page.fontFace = L"Tahoma";
    page.items = {{kKeys, L"SysListView32", L"", 2, 2, 152, 80,
                   WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0}};
    RegisterDialogTemplate(page);
    // The same object describes the second page: style, size and font carry over, and only id,
    // caption and items change.
    page.id = kOtherPage;
    page.caption = L"Other";
    page.items.clear();
    RegisterDialogTemplate(page);
    // An old table is dropped before the settings change. There are as many assignments as user
    // keys, so no entry is left for the built-in rows: they keep their own actions, and 30307 goes
    // to G.
    FreeKeyAssignmentTable();
    g_settings->dialogs.kbdMap = {'G'};
    g_settings->dialogs.assignments = {30307};
    BuildKeyAssignmentTable();
  }
  void TearDown() override {
    FreeKeyAssignmentTable();
    RemoveDialogTemplate(kCommandsPage);
    RemoveDialogTemplate(kOtherPage);
    UiScreenTest::TearDown();
  }
  // While the stylus stays down a scrolling list keeps posting steps: a few messages only.
  static void HandleSomeMessages() {
    MSG msg;
    for (int i = 0; i < 12 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) DispatchMessage(&msg);
    }
  }
  // Takes client coordinates of the list and converts them, since the stylus is injected in screen
  // coordinates. The press is handled until idle, but after the move only a bounded number of
  // messages is, because a scrolling list keeps the queue busy. Lifting the stylus ends that, so
  // the last pump can wait for idle again.
  static void Drag(HWND list, POINT from, POINT to) {
    POINT a = from;
    POINT b = to;
    ClientToScreen(list, &a);
    ClientToScreen(list, &b);
    InjectStylus(StylusAction::kDown, a);
    CTestDriver::PumpUntilIdle();
    InjectStylus(StylusAction::kMove, b);
    HandleSomeMessages();
    InjectStylus(StylusAction::kUp, b);
    CTestDriver::PumpUntilIdle();
  }
  // The commands page in a sheet: body runs on its list and ends the sheet.
  static void OnCommandsPage(const std::function<void(CKeyAssignListCtrl&)>& body) {
    CCommandsPage commands;
    CVtxPropSheet sheet(L"Settings", nullptr, 0);
    sheet.AddPage(&commands);
    CTestDriver driver;
    driver.Then([&] { body(commands.m_keys); });
    sheet.DoModal();
  }
};

TEST_F(KeyListTest, TheCommandsListShowsEveryNamedKeyScrollsByDragAndTurnsPagesByStroke) {
  struct Case {
    int width, height, dpi;
    const char* picture;
  };
  for (const Case c : {Case{240, 320, 96, "key_list_240x320"}, Case{800, 480, 192, "key_list_800x480"}}) {
    UseScreen(c.width, c.height, c.dpi);
    CCommandsPage commands;
    COtherPage other;
    CVtxPropSheet sheet(L"Settings", nullptr, 0);
    sheet.AddPage(&commands);
    sheet.AddPage(&other);
    std::string picture;
    CTestDriver driver;
    driver.Then([&] {
      CKeyAssignListCtrl& keys = commands.m_keys;
      // Named rows only: five keys, five tool buttons and the user's key.
      ASSERT_EQ(keys.GetItemCount(), 11);
      EXPECT_EQ(keys.GetItemText(0, 0), L"Up");
      EXPECT_EQ(keys.GetItemText(0, 1), L"Previous waypoint");
      EXPECT_EQ(keys.GetItemText(10, 0), L"Key: G");
      EXPECT_EQ(keys.GetItemText(10, 1), L"Goto");
      EXPECT_EQ(keys.GetKeyCode(0, false), 0) << "only user keys answer";
      EXPECT_EQ(keys.GetKeyCode(10, false), 'G');
      // Taken before the drags, while the list still stands at its first row.
      picture = Picture(c.picture);
      RECT client;
      keys.GetClientRect(&client);
      // A drag from the middle scrolls while the stylus is held away from the press.
      Drag(keys.m_hWnd, POINT{client.right / 2, client.bottom / 2}, POINT{client.right / 2, client.bottom / 2 + 40});
      // The list stays where the drag took it, but the scroll state and the mouse capture must
      // both have ended with the stylus up, or the next stroke would start from a drag still in
      // progress.
      EXPECT_GT(keys.GetTopIndex(), 0);
      EXPECT_FALSE(keys.IsScrolling());
      EXPECT_EQ(GetCapture(), nullptr);
      // A stroke across the list turns to the next page.
      Drag(keys.m_hWnd, POINT{client.right * 9 / 10, client.bottom / 2}, POINT{client.right / 10, client.bottom / 2});
      CTestDriver::PumpUntilIdle();
      EXPECT_EQ(sheet.GetActiveIndex(), 1);
      CTestDriver::Command(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(picture, "");
  }
}

// The distance is the sum of both axes: 4+4, 8+0, 0+8 and 3+5 all make eight and must not scroll,
// while 2+7 makes nine and must. It is measured from the press and not from the previous move:
// going from (4,4) to (-8,0) covers sixteen, yet the list stays still.
TEST_F(KeyListTest, ADragScrollsOnlyOnceTheStylusHasMovedMoreThanEightPixels) {
  OnCommandsPage([](CKeyAssignListCtrl& keys) {
    RECT client;
    keys.GetClientRect(&client);
    auto at = [&](int dx, int dy) {
      POINT p{client.right / 2 + dx, client.bottom / 2 + dy};
      ClientToScreen(keys.m_hWnd, &p);
      return p;
    };
    InjectStylus(StylusAction::kDown, at(0, 0));
    HandleSomeMessages();
    // Distances from the press, across and down together.
    for (const POINT move : {POINT{4, 4}, POINT{-8, 0}, POINT{0, -8}, POINT{-3, 5}}) {
      InjectStylus(StylusAction::kMove, at(move.x, move.y));
      HandleSomeMessages();
      EXPECT_FALSE(keys.IsScrolling()) << move.x << "," << move.y;
    }
    InjectStylus(StylusAction::kMove, at(2, -7));  // nine pixels
    HandleSomeMessages();
    EXPECT_TRUE(keys.IsScrolling());
    InjectStylus(StylusAction::kUp, at(2, -7));
    CTestDriver::PumpUntilIdle();
    CTestDriver::Command(IDCANCEL);
  });
}

TEST_F(KeyListTest, SavingWritesTheListedActionsAndTheUserKeys) {
  OnCommandsPage([](CKeyAssignListCtrl& keys) {
    // SetAction takes list rows, which leave out unnamed keys. Row 10 is therefore the user's key,
    // although its saved entry is number 25.
    keys.SetAction(1, 30311);  // Down opens the task
    keys.SetAction(10, -1);    // the user's key does nothing any more
    EXPECT_EQ(keys.GetItemText(10, 1), L"<no action>");
    keys.SaveAssignments();
    CTestDriver::Command(IDOK);
  });
  const std::vector<uint16_t>& a = g_settings->dialogs.assignments;
  // One entry for each of the 25 built-in rows, named or not, then one for G.
  ASSERT_EQ(a.size(), 26u);
  EXPECT_EQ(a[1], 30311);
  // Actions are stored as unsigned 16-bit values, so -1 is held as 65535 and has to be cast back
  // before comparing.
  EXPECT_EQ(static_cast<int16_t>(a[5]), -1) << "an unnamed button is saved as no action";
  EXPECT_EQ(a[20], 30300) << "tool button 1 keeps its action";
  EXPECT_EQ(static_cast<int16_t>(a[25]), -1);
  EXPECT_EQ(g_settings->dialogs.kbdMap, std::vector<uint16_t>{'G'});
}

}  // namespace
