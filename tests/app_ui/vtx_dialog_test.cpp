/*
 * Runs small waypoint dialogs modally on the simulated screen and checks what the dialog base does
 * around them: template choice, title, size, messages to the frame, closing by timeout and
 * keyboard targets. Because DoModal blocks, each test queues its steps on a CTestDriver
 * beforehand; they run inside the modal loop, and one of them has to close the dialog. The fixture
 * registers a portrait and a landscape template, which the dialog's constructor needs. Font
 * fitting and the splitting of numbers from units are checked without opening a dialog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/UiMessages.h"
#include "config/settings/Settings.h"
#include "core/screen/ScreenMetrics.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "tests/app_ui/support/fake_ui_host.h"
#include "tests/app_ui/support/ui_screen.h"

using namespace plat;

namespace {

constexpr int kPortrait = 120;
constexpr int kLandscape = 10020;
constexpr int kVtxDialogTestName = 1001;
constexpr int kKind = 1002;
constexpr int kClimb = 1003;

// Places the controls from the size given, so one layout serves both variants: 156x150 gives an
// edit 116 wide and buttons at y 132, 210x100 gives 170 and 82. The %s in the caption is filled
// with the window title when the dialog opens, which the modal test checks.
DialogTemplate Waypoint(int id, int cx, int cy) {
  DialogTemplate t;
  t.id = id;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  t.caption = L"Waypoint - %s";
  t.fontFace = L"Tahoma";
  t.items = {
      {-1, L"STATIC", L"Name:", 4, 6, 30, 8, WS_VISIBLE, 0},
      {kVtxDialogTestName, L"EDIT", L"", 36, 4, cx - 40, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
      {kKind, L"COMBOBOX", L"", 4, 22, cx - 8, 60, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 0},
      {kClimb, L"BUTTON", L"Climb", 4, 40, 60, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
      {IDOK, L"BUTTON", L"OK", 4, cy - 18, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {IDCANCEL, L"BUTTON", L"Cancel", 50, cy - 18, 40, 14, WS_VISIBLE | WS_TABSTOP, 0},
  };
  return t;
}

class CWaypointDlg : public CVtxDialog {
 public:
  // The template is picked here and not in DoModal, so screen size and registered templates must
  // be in place before the object is built.
  explicit CWaypointDlg(CWnd* parent) : CVtxDialog(0, parent, L"waypoint") { SetTemplate(kPortrait, kLandscape, kPortrait); }
  bool OnInitDialogBody() override {
    // The base goes first; the combo box is filled afterwards. Returning true leaves the first
    // focus to the dialog code, and the modal test expects it in the name edit.
    CVtxDialog::OnInitDialogBody();
    auto* kind = static_cast<CComboBox*>(GetDlgItem(kKind));
    for (const wchar_t* s : {L"Turnpoint", L"Airfield", L"Outlanding"}) kind->AddString(s);
    kind->SetCurSel(1);
    return true;
  }
};

class VtxDialogTest : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    RegisterDialogTemplate(Waypoint(kPortrait, 156, 150));
    RegisterDialogTemplate(Waypoint(kLandscape, 210, 100));
  }
  void TearDown() override {
    RemoveDialogTemplate(kPortrait);
    RemoveDialogTemplate(kLandscape);
    // The tick offset outlives a dialog, so it goes back to zero for the tests that follow.
    SetTickOffset(0);
    UiScreenTest::TearDown();
  }
  std::vector<UINT> Notes() const {
    std::vector<UINT> out;
    for (const auto& n : FrameNotes()) out.push_back(n.message);
    return out;
  }
};

TEST_F(VtxDialogTest, AModalRunTellsTheFrameFillsTheScreenAndShowsTheTitle) {
  struct Case {
    int width, height, dpi;
    const char* picture;
  };
  for (const Case c : {Case{240, 320, 96, "dialog_240x320"}, Case{800, 480, 192, "dialog_800x480"}}) {
    UseScreen(c.width, c.height, c.dpi);
    SetWindowTitle(m_frame, L"mVentora");
    CWnd frame;
    frame.Attach(m_frame);
    CWaypointDlg dlg(&frame);
    CTestDriver driver;
    std::string picture;
    // Runs while DoModal below is waiting. The picture must be taken before the click on OK, as
    // the dialog is gone afterwards; its result is kept and checked outside.
    driver.Then([&] {
      HWND active = CTestDriver::ActiveDialog();
      EXPECT_EQ(GetWindowText(active), L"Waypoint - mVentora");
      EXPECT_EQ(dlg.GetTitle(), L"Waypoint - mVentora");
      RECT shown;
      RECT work;
      GetWindowRect(active, &shown);
      SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
      EXPECT_EQ(shown.top, work.top);
      EXPECT_EQ(shown.bottom, work.bottom);
      EXPECT_EQ(GetFocus(), CTestDriver::Control(kVtxDialogTestName));
      CTestDriver::TypeText(L"Cucco");
      CTestDriver::Click(kClimb);
      picture = Picture(c.picture);
      CTestDriver::Click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The CWnd only borrowed the handle. Letting go here keeps its destructor away from a window
    // that the fixture destroys itself.
    frame.Detach();
    EXPECT_EQ(picture, "");
    EXPECT_EQ(GetWindowTitle(), L"mVentora") << "the frame's title comes back";
    EXPECT_EQ(dlg.GetName(), L"waypoint");
    MSG msg;
    // The closing message is posted, so it still waits in the queue after DoModal. Taking it out
    // without dispatching it keeps it out of the notes compared next.
    EXPECT_TRUE(PeekMessage(&msg, m_frame, WM_MV_DIALOG_CLOSED, WM_MV_DIALOG_CLOSED, PM_REMOVE));
    const std::vector<UINT> expected = {WM_MV_CHILD_OPENED, WM_MV_MODAL_DEPTH, WM_MV_REGISTER_MODAL, WM_MV_MODAL_DEPTH,
                                        WM_MV_REGISTER_MODAL};
    EXPECT_EQ(Notes(), expected);
    // Gives the next case a new frame and an empty note list. The base versions are named on
    // purpose: the fixture's own TearDown would also remove the templates.
    mvtest::UiScreenTest::TearDown();
    mvtest::UiScreenTest::SetUp();
  }
}

TEST_F(VtxDialogTest, LandscapeScreensOpenTheLandscapeTemplate) {
  UseScreen(320, 240, 96);
  CWaypointDlg dlg(nullptr);
  // 320x240 is wider than high, so 10020 is chosen. With that template removed, a new dialog on
  // the same screen gets 120.
  EXPECT_EQ(dlg.m_nIDTemplate, static_cast<UINT>(kLandscape));
  RemoveDialogTemplate(kLandscape);
  CWaypointDlg fallback(nullptr);
  EXPECT_EQ(fallback.m_nIDTemplate, static_cast<UINT>(kPortrait)) << "a missing variant falls back to portrait";
}

TEST_F(VtxDialogTest, AutoCloseOnlyInFlightOrWhenAlwaysAndNeverAfterAChildOpened) {
  struct Case {
    bool always, flying, childOpened;
    intptr_t result;
  };
  mvtest::FakeUiHost host;
  // Neither flag set: the timeout passes and the dialog stays, so OK ends it. Flying or always is
  // enough to cancel it. In the last case a child has opened, which keeps the dialog up even in
  // flight.
  for (const Case c : {Case{false, false, false, IDOK}, Case{false, true, false, IDCANCEL}, Case{true, false, false, IDCANCEL},
                       Case{false, true, true, IDOK}}) {
    host.flying = c.flying;
    SetTickOffset(0);
    CWaypointDlg dlg(nullptr);
    dlg.SetAutoClose(10000, c.always);
    CTestDriver driver;
    driver.Then([&] {
      if (c.childOpened) dlg.SendMessage(WM_MV_CHILD_OPENED);
      // One millisecond past the timeout of 10000, without waiting; the idle tick is then called
      // by hand to make the dialog look at the clock.
      SetTickOffset(10001);
      dlg.OnIdleTick(1);
      CTestDriver::PumpUntilIdle();
    }).ThenWhen([&] { return dlg.m_hWnd && IsWindowVisible(dlg.m_hWnd); }, [] { CTestDriver::Click(IDOK); });
    EXPECT_EQ(dlg.DoModal(), c.result) << c.always << c.flying << c.childOpened;
    EXPECT_EQ(dlg.GetAutoCloseTimeout(), 0) << "fires once";
  }
}

TEST_F(VtxDialogTest, TheKeyboardTypesIntoEditsCombosAndListsThatAnswer) {
  CWaypointDlg dlg(nullptr);
  CTestDriver driver;
  std::vector<std::wstring> targets;  // class names; "" for none
  auto target = [] {
    HWND hwnd = FindKeyboardTarget();
    return hwnd ? GetClassName(hwnd) : std::wstring();
  };
  driver.Then([&] {
    SetFocus(CTestDriver::Control(kVtxDialogTestName));
    targets.push_back(target());
    // With the focus in the combo box's inner edit, the combo box itself is expected as the
    // target, not its child. The check box and the bare dialog give no target.
    SetFocus(GetWindow(CTestDriver::Control(kKind), GW_CHILD));  // the edit inside the combo box
    targets.push_back(target());
    SetFocus(CTestDriver::Control(kClimb));
    targets.push_back(target());
    SetFocus(CTestDriver::ActiveDialog());
    targets.push_back(target());
    CTestDriver::Click(IDCANCEL);
  });
  dlg.DoModal();
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets, (std::vector<std::wstring>{L"Edit", L"ComboBox", L"", L""}));
}

// The about box's template measured against the screen: a size only when it
// does not fill 80 .. 100 % of the height or does not fit the width.
TEST_F(VtxDialogTest, TheMeasuredFontFillsTheHeightAndFitsTheWidth) {
  struct Case {
    int cx, cy;
    bool changes;
  };
  const RECT area{0, 0, 240, 268};
  for (const Case c : {Case{150, 150, false}, Case{150, 250, true}, Case{150, 60, true}, Case{300, 150, true}}) {
    DialogTemplate t = Waypoint(900, c.cx, c.cy);
    RegisterDialogTemplate(t);
    std::wstring face;
    // Starts at 0 so that the -1 expected for a template that already fits must have been written
    // by the call.
    int32_t size = 0;
    FitDialogFont(area, 900, face, size);
    RemoveDialogTemplate(900);
    if (!c.changes) {
      EXPECT_EQ(size, -1) << c.cx << "x" << c.cy;
      EXPECT_EQ(face, L"");
      continue;
    }
    ASSERT_GT(size, 0) << c.cx << "x" << c.cy;
    EXPECT_EQ(face, L"Tahoma");
    int w = 0, h = 0;
    // Turns the chosen font back into pixels to check the real result. The width has no slack,
    // while the height may go over by ScaleY(3).
    DialogUnitsToPixels(face, size, c.cx, c.cy, w, h);
    EXPECT_LE(w, area.Width()) << c.cx << "x" << c.cy;
    EXPECT_LE(h, area.Height() + ScaleY(3)) << c.cx << "x" << c.cy;
  }
}

TEST(ShellUtils, NumbersAndUnitsSplit) {
  struct Case {
    const wchar_t* text;
    const wchar_t* number;
    const wchar_t* unit;
  };
  for (const Case c : {Case{L"12.5km", L"12.5", L"km"}, Case{L"-3 m/s", L"-3", L" m/s"}, Case{L"km", L"", L"km"}}) {
    std::wstring text = c.text;
    std::wstring number;
    // The text is both input and output: the number moves out and the rest stays, blank included,
    // so "-3 m/s" leaves " m/s". Without a leading number the text is unchanged and the number
    // empty.
    SplitNumberAndUnit(text, number);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(text, c.unit);
  }
}

}  // namespace
