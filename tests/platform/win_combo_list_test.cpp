/*
 * Drives the drop-down lists of two combo boxes in a modal dialog by taps, drags and keys. Each
 * test queues its steps in a CTestDriver before DoModal, whose loop then runs them; the last step
 * presses OK so that DoModal returns. The steps look at the list window, the selection and the
 * notifications the dialog recorded. The second test also compares a picture of the whole screen
 * with a stored one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/display/display_link.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

constexpr int kDialog = 720;
constexpr int kTop = 1020;
constexpr int kBottom = 1021;

// The two boxes differ mainly in place: the top one has room for its list below, while the bottom
// one starts at 170 of the dialog's 200 units, which forces its list upwards.
DialogTemplate ComboTemplate() {
  DialogTemplate t;
  t.id = kDialog;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 156;
  t.cy = 200;
  t.caption = L"Units";
  t.fontFace = L"Tahoma";
  t.items = {
      {-1, L"STATIC", L"Altitude:", 4, 6, 40, 8, WS_VISIBLE, 0},
      {kTop, L"COMBOBOX", L"", 46, 4, 100, 70, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0},
      {kBottom, L"COMBOBOX", L"", 46, 170, 100, 60, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0},
      {IDOK, L"BUTTON", L"OK", 4, 184, 36, 12, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
  };
  return t;
}

class CComboDialog : public CDialog {
 public:
  CComboDialog() : CDialog(kDialog) {}
  std::vector<WORD> codes;  // notifications of the top box

 protected:
  bool OnInitDialog() override {
    for (int id : {kTop, kBottom}) {
      auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
      for (int i = 0; i < 12; ++i) combo->AddString(L"Unit " + std::to_wstring(i));
      // Selecting from code sends no CBN_SELCHANGE, so codes doesn't start with an entry from this
      // setup.
      combo->SetCurSel(0);
    }
    return CDialog::OnInitDialog();
  }
  bool OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kTop) codes.push_back(HIWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
  }
};

// Gives the list window only while the box reports itself dropped, and null otherwise, so a null
// result stands for a closed list in the tests.
HWND List(int id) {
  RECT r;
  SendMessage(CTestDriver::Control(id), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
  return SendMessage(CTestDriver::Control(id), CB_GETDROPPEDSTATE, 0, 0) ? FindWindow(L"ComboLBox", L"") : nullptr;
}

// Takes a row as seen on the screen, not an item index; the two differ once the list has scrolled.
// It counts a one-pixel border and 16-pixel rows, so row 2 lies at top + 1 + 32 + 8 = top + 41.
// The row height fits the 96 dpi screen set in SetUp.
POINT RowCentre(HWND list, int visibleRow) {
  RECT r;
  GetWindowRect(list, &r);
  const int row = 16;
  return POINT{r.left + 20, r.top + 1 + visibleRow * row + row / 2};
}

int Selection(int id) { return static_cast<int>(SendMessage(CTestDriver::Control(id), CB_GETCURSEL, 0, 0)); }

}  // namespace

class ComboListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenConfig(ScreenConfig{240, 320, 96, 0});
    RegisterDialogTemplate(ComboTemplate());
  }
  void TearDown() override { RemoveDialogTemplate(kDialog); }
};

TEST_F(ComboListTest, TappedItemIsPickedAndATapOutsideCloses) {
  CComboDialog dlg;
  CTestDriver driver;
  driver.Then([&] {
    ASSERT_TRUE(CTestDriver::Click(kTop));
    HWND list = List(kTop);
    ASSERT_NE(list, nullptr) << "a tap on the box drops the list";
    RECT box, r;
    GetWindowRect(CTestDriver::Control(kTop), &box);
    GetWindowRect(list, &r);
    EXPECT_EQ(r.top, box.bottom) << "below the box";
    EXPECT_EQ(r.left, box.left);
    // The capture brings pointer input from outside the list to the list, so it can notice a tap
    // elsewhere and close.
    EXPECT_EQ(GetCapture(), list);
    CTestDriver::TapAt(RowCentre(list, 2));
    EXPECT_EQ(Selection(kTop), 2);
    EXPECT_EQ(List(kTop), nullptr);
    // The order matters: the list closes before the change of selection is reported. CBN_SETFOCUS
    // comes only with this first tap, as the box has the focus afterwards.
    EXPECT_EQ(dlg.codes, (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE}));

    dlg.codes.clear();
    CTestDriver::Click(kTop);
    CTestDriver::TapAt(POINT{5, 300});
    EXPECT_EQ(List(kTop), nullptr) << "a tap outside closes";
    EXPECT_EQ(Selection(kTop), 2) << "and changes nothing";
    EXPECT_EQ(dlg.codes, (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP}));

    // A drag from the box into the list picks the item it is lifted on.
    CTestDriver::Click(kTop);
    // Closes the list that the click has just opened, so the drag below starts from a closed box.
    CTestDriver::TapAt(POINT{5, 300});
    RECT boxNow;
    GetWindowRect(CTestDriver::Control(kTop), &boxNow);
    const POINT press{(boxNow.left + boxNow.right) / 2, (boxNow.top + boxNow.bottom) / 2};
    InjectStylus(StylusAction::kDown, press);
    // The queue is drained after each stylus event, so the list is already open when its window is
    // looked up and the move is aimed at one of its rows.
    CTestDriver::PumpUntilIdle();
    list = List(kTop);
    ASSERT_NE(list, nullptr);
    InjectStylus(StylusAction::kMove, RowCentre(list, 4));
    CTestDriver::PumpUntilIdle();
    InjectStylus(StylusAction::kUp, RowCentre(list, 4));
    CTestDriver::PumpUntilIdle();
    EXPECT_EQ(Selection(kTop), 4);
    EXPECT_EQ(List(kTop), nullptr);

    // Keys: down twice and Enter.
    CTestDriver::Click(kTop);
    // The drag left item 4 selected, so two steps down end at 6.
    CTestDriver::SendKey(VK_DOWN);
    CTestDriver::SendKey(VK_DOWN);
    CTestDriver::SendKey(VK_RETURN);
    EXPECT_EQ(Selection(kTop), 6);
    EXPECT_EQ(List(kTop), nullptr);
    EXPECT_TRUE(IsWindow(dlg.m_hWnd)) << "Enter went to the list, not to the dialog";
    CTestDriver::Click(kTop);
    CTestDriver::SendKey(VK_ESCAPE);
    EXPECT_EQ(List(kTop), nullptr);
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
  });
  // OK has a step of its own: a failed ASSERT leaves only the lambda it stands in, and the dialog
  // must still end or DoModal would never return.
  driver.Then([] { CTestDriver::Click(IDOK); });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ComboListTest, LongListScrollsAndABoxNearTheBottomOpensUpwards) {
  CSurface* screen = GetScreenSurface();
  ASSERT_NE(screen, nullptr);
  // The saved picture covers the whole screen, so whatever was drawn there before has to go first.
  screen->Fill(RECT{0, 0, 240, 320}, RGB(0, 0, 0));
  const std::string shot = mvtest::MakeTempDir("win_combo_list") + "/combo.png";
  CComboDialog dlg;
  CTestDriver driver;
  driver.Then([&] {
    CTestDriver::Click(kBottom);
    HWND list = List(kBottom);
    ASSERT_NE(list, nullptr);
    RECT box, r;
    GetWindowRect(CTestDriver::Control(kBottom), &box);
    GetWindowRect(list, &r);
    EXPECT_EQ(r.bottom, box.top) << "no room below: the list opens above the box";
    // The template's height leaves room for a few rows: the rest scrolls.
    GetClientRect(list, &r);
    // The client height less the two border pixels, divided by the 16-pixel row. Fewer rows than
    // the 12 items means that the list has to scroll.
    const int rows = (r.bottom - 2) / 16;
    EXPECT_LT(rows, 12);
    // Four pixels in from the lower right corner is the scroll bar's down arrow; a tap there moves
    // the list by one row.
    POINT down{r.right - 4, r.bottom - 4};
    ClientToScreen(list, &down);
    CTestDriver::TapAt(down);
    EXPECT_NE(List(kBottom), nullptr) << "the scroll bar keeps the list open";
    CTestDriver::TapAt(RowCentre(list, 0));
    EXPECT_EQ(Selection(kBottom), 1) << "the first row shows item 1 after one step";
  });
  driver.Then([&] {
    CTestDriver::Click(kTop);
    SendMessage(CTestDriver::Control(kTop), WM_KEYDOWN, VK_DOWN, 0);
    // The sent key bypasses the queue, but the repainting doesn't; draining the queue brings the
    // new highlight onto the screen before the picture is saved.
    CTestDriver::PumpUntilIdle();
    ASSERT_EQ(SavePng(*GetScreenSurface(), shot), 0);
    // Closes the list but not the dialog, so that the next step can press OK.
    CTestDriver::SendKey(VK_ESCAPE);
  });
  driver.Then([] { CTestDriver::Click(IDOK); });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // An empty result means that the pictures match.
  EXPECT_EQ(mvtest::CompareWithGolden(shot, mvtest::FixturesDir() + "/win/combo_list_240x320.png"), "");
}
