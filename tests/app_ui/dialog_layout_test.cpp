/*
 * Checks how a dialog made for a small screen is stretched to a larger area around one anchor
 * control, here a list. Constructing the layout already resizes the anchor and moves or stretches
 * the controls beside it; Apply then places the ones below, so positions to compare against are
 * read before the constructor runs. The first tests use bare windows with hand-computed
 * rectangles. The last one runs a complete list dialog at two screen sizes, with the layout
 * applied during its initialisation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/buttons/FlatButton.h"
#include "app/ui/controls/DateTimeEdit.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/layout/DialogLayout.h"
#include "config/settings/Settings.h"
#include "core/text/DayNumber.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/platform/support/screen_check.h"

using namespace plat;

namespace {

constexpr int kList = 1061;
constexpr int kBeside = 1100;
constexpr int kBesideSameBand = 1101;
constexpr int kBelow = 1102;
constexpr int kLeftBelow = 1103;

// Starts from an empty rectangle, so a window that does not exist gives zeros instead of stray
// values.
RECT ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

class DialogLayoutTest : public mvtest::UiScreenTest {
 protected:
  // A class with only the default window procedure: nothing but the layout under test moves the
  // controls.
  void SetUp() override {
    UiScreenTest::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"LayoutTestDlg";
    RegisterClass(wc);
  }
  // The dialogs take their controls with them and go before the base class clears up. The dialog
  // font is shared by the whole program, so it is set back for the tests that follow.
  void TearDown() override {
    for (HWND d : m_dialogs) DestroyWindow(d);
    DialogFont() = MeasuredFont{};
    UiScreenTest::TearDown();
  }
  // A plain dialog at a screen rectangle, owned by the frame.
  HWND Dialog(RECT at) {
    // The rectangle holds edges while the call wants a size. A popup without caption or border has
    // its client area at its own corner, so a control at y 4 in a dialog at y 26 is at 30 on the
    // screen.
    HWND d = CreateWindowEx(0, L"LayoutTestDlg", L"", WS_POPUP | WS_VISIBLE, at.left, at.top, at.Width(), at.Height(), m_frame, 0);
    m_dialogs.push_back(d);
    return d;
  }
  // A control at a rectangle of the dialog's client area.
  static HWND Control(HWND dialog, int id, RECT at) {
    return CreateWindowEx(0, L"Button", L"", WS_CHILD | WS_VISIBLE, at.left, at.top, at.Width(), at.Height(), dialog, id);
  }
  std::vector<HWND> m_dialogs;
};

// On 240 x 320 the frame is (0, 26, 240, 320); the dialog (0, 26, 200, 226) is
// too small for it, so the list takes 40 pixels more width and 106 more
// height: the room left and the template's margin under its lowest control
// but for 8 pixels.
TEST_F(DialogLayoutTest, TheAnchorTakesTheRoomControlsBesideMoveAndThoseBelowFollow) {
  HWND d = Dialog(RECT{0, 26, 200, 226});
  Control(d, kList, RECT{4, 4, 150, 150});
  HWND beside = Control(d, kBeside, RECT{160, 4, 196, 24});
  HWND sameBand = Control(d, kBesideSameBand, RECT{160, 6, 196, 148});  // 2 pixels from the list's edges
  HWND nearBand = Control(d, kBesideSameBand + 10, RECT{160, 7, 196, 150});  // 3 pixels: only moves
  HWND below = Control(d, kBelow, RECT{4, 160, 60, 180});
  // Width: 240 - 200 = 40. Height: the frame has 294 and the dialog 200, which leaves 94; the
  // lowest control ends at 180, so the margin is 20, less 8 is 12, and 94 + 12 = 106. The list's
  // right edge goes from 150 to 190 and its bottom from 176 to 282.
  CDialogLayout layout(d, kList, false, false);
  ASSERT_TRUE(layout.Rescales());
  // Checked before Apply on purpose: the list and its neighbours are already in place after
  // construction.
  EXPECT_EQ(ScreenRect(GetDlgItem(d, kList)), (RECT{4, 30, 190, 282}));
  EXPECT_EQ(ScreenRect(beside), (RECT{200, 30, 236, 50}));
  EXPECT_EQ(ScreenRect(sameBand), (RECT{200, 30, 236, 282}));
  // Its top is 3 pixels from the list's, so it only shifts right by 40 and keeps its height.
  EXPECT_EQ(ScreenRect(nearBand), (RECT{200, 33, 236, 176}));
  // The frame's width over the dialog's: 240 / 200.
  EXPECT_DOUBLE_EQ(layout.XFactor(), 1.2);
  // The lower control keeps its left edge, as it is the list's own. Its width of 56 becomes 67.2,
  // so the right edge is 71, and its top goes from 186 to 186 + 106 = 292.
  layout.Apply();
  // Scaled from the list's left edge by 1.2 and moved down with its bottom.
  EXPECT_EQ(ScreenRect(below), (RECT{4, 292, 71, 312}));
}

TEST_F(DialogLayoutTest, ExcludedControlsCountOnlyInLandscape) {
  struct Case {
    int width, height;
    bool landscape;
  };
  for (const Case c : {Case{240, 320, false}, Case{320, 240, true}}) {
    UseScreen(c.width, c.height, 96);
    HWND d = Dialog(RECT{0, 26, 150, 150});
    Control(d, kList, RECT{20, 4, 100, 80});
    HWND keepRight = Control(d, kLeftBelow, RECT{0, 90, 30, 110});
    HWND skipped = Control(d, kBelow, RECT{40, 90, 80, 110});
    // Both rectangles are taken before the layout object exists, since its constructor already
    // moves things.
    const RECT skippedBefore = ScreenRect(skipped);
    const RECT listBefore = ScreenRect(GetDlgItem(d, kList));
    // The braces list the excluded controls by id. A flag joined to the id asks for the control to
    // be aligned with the list's right edge.
    CDialogLayout layout(d, kList, true, false, {kLeftBelow | kLayoutKeepRight, kBelow});
    layout.Apply();
    const RECT list = ScreenRect(GetDlgItem(d, kList));
    // In landscape the marked control keeps its width of 30 and ends where the list ends. In
    // portrait the exclusions have no effect and both controls are placed like any other below the
    // list.
    if (c.landscape) {
      EXPECT_EQ(ScreenRect(keepRight).right, list.right) << "right-aligned with the stretched list";
      EXPECT_EQ(ScreenRect(keepRight).Width(), 30);
      // Listed right of the list's left edge: moves with the list's edge, then Apply leaves it.
      EXPECT_EQ(ScreenRect(skipped).left - skippedBefore.left, list.right - listBefore.right);
      EXPECT_EQ(ScreenRect(skipped).top, skippedBefore.top);
      EXPECT_EQ(ScreenRect(skipped).Width(), skippedBefore.Width());
    } else {
      EXPECT_NE(ScreenRect(keepRight).right, list.right);
      EXPECT_NE(ScreenRect(skipped), skippedBefore);
    }
  }
}

TEST_F(DialogLayoutTest, ADialogThatAlmostFillsTheAreaOrLacksItsAnchorStays) {
  struct Case {
    RECT dialog;
    int anchor;
    int32_t fontSize;
    bool changes;
  };
  // The area is 240 x 294. A dialog of 220 x 264 almost fills it and stays as it is, but with a
  // font size of 8 set the same dialog is stretched. The third case has plenty of room but names
  // an anchor that does not exist.
  for (const Case c : {Case{RECT{0, 26, 220, 290}, kList, -1, false}, Case{RECT{0, 26, 220, 290}, kList, 8, true},
                       Case{RECT{0, 26, 150, 150}, 4242, -1, false}}) {
    // The layout takes the font from this shared value, so it must be set before the layout is
    // constructed.
    DialogFont() = MeasuredFont{L"Tahoma", c.fontSize};
    HWND d = Dialog(c.dialog);
    Control(d, kList, RECT{4, 4, 100, 100});
    HWND below = Control(d, kBelow, RECT{4, 110, 60, 130});
    const RECT before = ScreenRect(below);
    const RECT listBefore = ScreenRect(GetDlgItem(d, kList));
    CDialogLayout layout(d, c.anchor, false, false);
    layout.Apply();
    EXPECT_EQ(!(ScreenRect(GetDlgItem(d, kList)) == listBefore), c.changes) << c.fontSize << " " << c.anchor;
    // Only the cases without change can compare the lower control with its old place.
    if (!c.changes) EXPECT_EQ(ScreenRect(below), before);
  }
}

// A list dialog made for the small screen: the list fills what the screen has,
// flat buttons beside it, the date/time edit and the buttons below.
constexpr int kTimesDlg = 150;
constexpr int kUp = 1110;
constexpr int kDown = 1111;
constexpr int kStart = 1112;

class CTimesDlg : public CVtxDialog {
 public:
  CTimesDlg() : CVtxDialog(kTimesDlg, nullptr, L"times") { SetAutoClose(0, false); }
  // The base class goes first, then the controls are attached and filled, and the layout comes
  // last, when the dialog is otherwise complete.
  bool OnInitDialogBody() override {
    CVtxDialog::OnInitDialogBody();
    list.SubclassDlgItem(kList, this);
    list.InsertColumn(0, L"Task point", LVCFMT_LEFT, 100);
    // The current item count serves as the position, so the points stay in the order written.
    for (const wchar_t* s : {L"Start Cucco", L"Monte Grappa", L"Feltre", L"Goal Borso"}) list.InsertItem(list.GetItemCount(), s);
    up.SubclassDlgItem(kUp, this);
    down.SubclassDlgItem(kDown, this);
    SetToggleButtonColors(down);
    down.SetCheckBoxMode(true);
    down.SetCheck(true);
    // Mode and value are given before the edit is attached to its window; the test later reads the
    // same value back through GetValue.
    start.SetMode(kDateAndTime);
    start.SetValue(MakeDate(2026, 7, 14) + MakeTime(11, 30, 0, 0));
    start.SubclassDlgItem(kStart, this);
    CDialogLayout layout(m_hWnd, kList, false, false);
    layout.Apply();
    return true;
  }
  CListCtrl list;
  CFlatButton up;
  CFlatButton down;
  CDateTimeEdit start;
};

// Positions are in dialog units. The list ends at x 4 + 110 = 114 and y 4 + 100 = 104, the two
// buttons start at x 118 and the edit at y 108. The test checks that this arrangement survives the
// stretching.
DialogTemplate Times() {
  return mvtest::UiTemplate(kTimesDlg, WS_POPUP, L"Times - %s", 156, 150, {
      {kList, L"SysListView32", L"", 4, 4, 110, 100, WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL, 0},
      {kUp, L"BUTTON", L"Up", 118, 4, 34, 14, WS_VISIBLE | WS_TABSTOP, 0},
      {kDown, L"BUTTON", L"Down", 118, 22, 34, 14, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
      {-1, L"STATIC", L"Start:", 4, 110, 30, 8, WS_VISIBLE, 0},
      {kStart, L"EDIT", L"", 36, 108, 90, 12, WS_VISIBLE | WS_BORDER, 0},
      {IDOK, L"BUTTON", L"OK", 4, 130, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {IDCANCEL, L"BUTTON", L"Cancel", 50, 130, 40, 14, WS_VISIBLE | WS_TABSTOP, 0},
  });
}

TEST_F(DialogLayoutTest, AListDialogFillsTheScreenAtBothSizes) {
  struct Case {
    int width, height, dpi;
    const char* picture;
  };
  RegisterDialogTemplate(Times());
  for (const Case c : {Case{240, 320, 96, "layout_240x320"}, Case{800, 480, 192, "layout_800x480"}}) {
    UseScreen(c.width, c.height, c.dpi);
    // The order matters: the screen is set first because the work area depends on it, the font is
    // fitted to that area, and the dialog is run only after the shared font is set. If the fit
    // gives no positive size, Tahoma 8 is used.
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    MeasuredFont fitted;
    FitDialogFont(work, kTimesDlg, fitted.face, fitted.pointSize);
    DialogFont() = fitted.pointSize > 0 ? fitted : MeasuredFont{L"Tahoma", 8};
    CTimesDlg dlg;
    CTestDriver driver;
    std::string picture;
    double read = 0;
    // These checks run while the dialog is open, since its windows are gone once DoModal returns.
    driver.Then([&] {
      const RECT list = ScreenRect(dlg.list.m_hWnd);
      const RECT dialog = ScreenRect(dlg.m_hWnd);
      const RECT up = ScreenRect(dlg.up.m_hWnd);
      EXPECT_GE(up.left, list.right) << "the buttons stay beside the list";
      EXPECT_LE(up.right, dialog.right);
      EXPECT_GT(ScreenRect(dlg.start.m_hWnd).top, list.bottom) << "the edit stays below the list";
      EXPECT_EQ(mvtest::WindowsOffScreen(dlg.m_hWnd), std::vector<std::string>{});
      EXPECT_TRUE(dlg.start.GetValue(read));
      picture = Picture(c.picture);
      CTestDriver::Click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(picture, "");
    EXPECT_DOUBLE_EQ(read, MakeDate(2026, 7, 14) + MakeTime(11, 30, 0, 0));
  }
  RemoveDialogTemplate(kTimesDlg);
}

}  // namespace
