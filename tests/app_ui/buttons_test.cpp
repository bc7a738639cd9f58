/*
 * Runs three custom buttons in a real modal dialog and checks what they send to their parent. A
 * test queues a step on a driver and calls DoModal, whose loop runs the step; the step presses,
 * taps and types, then clicks OK so that DoModal returns. The dialog logs the notes and commands
 * that arrive in its window procedure, and the expectations after DoModal compare those logs. The
 * two picker tests repeat everything at a small and a large screen with a new dialog, and take a
 * picture while the drop-down is open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/buttons/ColourPicker.h"
#include "app/ui/buttons/RepeatButton.h"
#include "app/ui/buttons/ThicknessPicker.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "tests/app_ui/support/ui_screen.h"

using namespace plat;

namespace {

// The template id and the ids of its controls. SetUp builds the template from them and
// OnInitDialog looks the controls up by them, so both must change together.
constexpr int kTemplate = 140;
constexpr int kMore = 1401;
constexpr int kWidth = 1402;
constexpr int kColour = 1403;

// A value dialog with a + button and a line width, recording what they tell it.
class CValueDlg : public CDialog {
 public:
  CValueDlg() : CDialog(kTemplate) {}
  CRepeatButton m_more;
  CThicknessPicker m_width;
  CColourPicker m_colour;
  int m_moreCommands = 0;
  std::vector<std::pair<UINT, WPARAM>> m_widthNotes;
  std::vector<std::pair<UINT, WPARAM>> m_colourNotes;

 protected:
  // Attaches the button objects to the windows made from the template. The range 1 to 8 is set
  // before the thickness, which the picker clamps into its range. Blue is the colour the palette
  // test starts from.
  bool OnInitDialog() override {
    m_more.SubclassDlgItem(kMore, this);
    m_width.SubclassDlgItem(kWidth, this);
    m_width.SetRange(1, 8);
    m_width.SetThickness(3);
    m_colour.SubclassDlgItem(kColour, this);
    m_colour.SetDefaultText(L"Automatic");
    m_colour.SetColour(RGB(0, 0, 255));
    return CDialog::OnInitDialog();
  }
  // Counts commands by the control id in the low word and passes them on, so the base class still
  // handles OK.
  bool OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kMore) ++m_moreCommands;
    return CDialog::OnCommand(wParam, lParam);
  }
  // Both range checks rely on the message numbers of a picker lying together, with the first and
  // last named here as the bounds. Notes are logged before the base class sees them, in order of
  // arrival.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg >= WM_THICKNESS_CHANGED && msg <= WM_THICKNESS_CANCELLED) m_widthNotes.emplace_back(msg, wParam);
    if (msg >= WM_COLOUR_CHANGED && msg <= WM_COLOUR_CANCELLED) m_colourNotes.emplace_back(msg, wParam);
    return CDialog::WindowProc(msg, wParam, lParam);
  }
};

class ButtonsTest : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    DialogTemplate t;
    t.id = kTemplate;
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = 150;
    t.cy = 150;
    t.caption = L"Line";
    t.fontFace = L"Tahoma";
    t.items = {{kMore, L"BUTTON", L"+", 4, 4, 24, 14, WS_VISIBLE | WS_TABSTOP, 0},
               {kWidth, L"BUTTON", L"", 40, 4, 60, 14, WS_VISIBLE | WS_TABSTOP, 0},
               {kColour, L"BUTTON", L"Text", 40, 24, 60, 14, WS_VISIBLE | WS_TABSTOP, 0},
               {IDOK, L"BUTTON", L"OK", 4, 130, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0}};
    RegisterDialogTemplate(t);
  }
  void TearDown() override {
    RemoveDialogTemplate(kTemplate);
    UiScreenTest::TearDown();
  }
  // The centre in screen coordinates, which is what the stylus injection takes: a button from x 10
  // to 34 gives 22.
  static POINT CentreOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

// Held for n ticks of its timer: from the fourth tick on each tick repeats.
TEST_F(ButtonsTest, ARepeatButtonRepeatsOnlyAfterASecond) {
  struct Case {
    int ticks;
    int commands;
  };
  // The press and release give one command by themselves, and ticks four onwards add one apiece: 3
  // ticks leave 1 command, 4 ticks make 2, and 7 ticks make 1 + 4 = 5.
  for (const Case c : {Case{0, 1}, Case{3, 1}, Case{4, 2}, Case{7, 5}}) {
    CValueDlg dlg;
    CTestDriver driver;
    driver.Then([&] {
      const POINT at = CentreOf(dlg.m_more.m_hWnd);
      InjectStylus(StylusAction::kDown, at);
      CTestDriver::PumpUntilIdle();
      // The timer message is sent straight to the button while the stylus is down, so the test
      // counts ticks without waiting for real time.
      for (int i = 0; i < c.ticks; ++i) dlg.m_more.SendMessage(WM_TIMER, 1, 0);
      InjectStylus(StylusAction::kUp, at);
      CTestDriver::PumpUntilIdle();
      // Lifting the stylus must give the mouse capture back, or the click on OK would go to the
      // repeat button.
      EXPECT_EQ(GetCapture(), nullptr);
      CTestDriver::Click(IDOK);
    });
    // The step queued above runs inside this call; the command count is final only once it
    // returns.
    dlg.DoModal();
    EXPECT_EQ(dlg.m_moreCommands, c.commands) << c.ticks << " ticks";
  }
}

TEST_F(ButtonsTest, TheThicknessPickerDropsItsListAndTellsItsParent) {
  struct Case {
    int width, height, dpi;
    const char* picture;
  };
  for (const Case c : {Case{240, 320, 96, "thickness_240x320"}, Case{800, 480, 192, "thickness_800x480"}}) {
    UseScreen(c.width, c.height, c.dpi);
    CValueDlg dlg;
    std::string picture;
    CTestDriver driver;
    driver.Then([&] {
      // The setter returns the width it replaces, here the 3 from OnInitDialog, and stores 12 as
      // 8, the top of the range.
      EXPECT_EQ(dlg.m_width.SetThickness(12), 3u);
      EXPECT_EQ(dlg.m_width.GetThickness(), 8u) << "clamped into the range";
      // Back to 3, because the width at opening is what Escape has to restore further down.
      dlg.m_width.SetThickness(3);
      CTestDriver::Click(kWidth);
      ASSERT_TRUE(dlg.m_width.IsOpen());
      picture = Picture(c.picture);
      // Escape: back to the width at opening, whatever was tried meanwhile.
      RECT list;
      GetWindowRect(dlg.m_width.GetPopup(), &list);
      // The list has one row for every width from 1 to 8, so an eighth of its height is one row.
      // Row 6 counted from 0 stands for width 7: with rows of 20 pixels the press lands 6 * 20 +
      // 10 = 130 below the top.
      const int entry = list.Height() / 8;
      // Only a press, with no release: the width already follows the row under the stylus, but the
      // choice is not yet taken.
      InjectStylus(StylusAction::kDown, POINT{list.left + 5, list.top + entry * 6 + entry / 2});
      CTestDriver::PumpUntilIdle();
      EXPECT_EQ(dlg.m_width.GetThickness(), 7u) << "the width follows the choice";
      CTestDriver::SendKey(VK_ESCAPE);
      EXPECT_FALSE(dlg.m_width.IsOpen());
      EXPECT_EQ(dlg.m_width.GetThickness(), 3u);
      // The stylus is still down after Escape closed the list. Lifting it here ends that press
      // before the next click begins.
      InjectStylus(StylusAction::kUp, POINT{list.left + 5, list.top + entry * 6 + entry / 2});
      CTestDriver::PumpUntilIdle();
      // A tap on the fifth entry takes it.
      dlg.m_widthNotes.clear();
      CTestDriver::Click(kWidth);
      GetWindowRect(dlg.m_width.GetPopup(), &list);
      // Row 4 counted from 0 is width 5. Press and release together accept the entry and close the
      // list.
      CTestDriver::TapAt(POINT{list.left + 5, list.top + entry * 4 + entry / 2});
      EXPECT_FALSE(dlg.m_width.IsOpen());
      CTestDriver::Click(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(picture, "");
    EXPECT_EQ(dlg.m_width.GetThickness(), 5u);
    // The log was emptied before the second opening, so this is one full accepted choice. CHANGED
    // comes twice: once when the row is chosen with the list still open, and again after ACCEPTED.
    const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_THICKNESS_OPENED, 3},   {WM_THICKNESS_CHANGED, 5},
                                                           {WM_THICKNESS_CLOSED, 5},   {WM_THICKNESS_ACCEPTED, 5},
                                                           {WM_THICKNESS_CHANGED, 5}};
    EXPECT_EQ(dlg.m_widthNotes, expected);
  }
}

TEST_F(ButtonsTest, TheColourPickerDropsItsPaletteAndTheKeysGoRoundIt) {
  struct Case {
    int width, height, dpi;
    const char* picture;
  };
  for (const Case c : {Case{240, 320, 96, "colour_240x320"}, Case{800, 480, 192, "colour_800x480"}}) {
    UseScreen(c.width, c.height, c.dpi);
    CValueDlg dlg;
    std::string picture;
    std::vector<COLORREF> seen;
    CTestDriver driver;
    driver.Then([&] {
      CColourPicker& picker = dlg.m_colour;
      // With tracking on, GetColour follows the cell the keys have reached while the palette is
      // open, which is how the loop below can record every step.
      picker.SetTrackSelection(true);
      CTestDriver::Click(kColour);
      ASSERT_TRUE(picker.IsOpen());
      picture = Picture(c.picture);
      // From Blue (13): the keys go round the cells, the default row and the keeping row.
      for (UINT vk : {VK_RIGHT, VK_UP, VK_UP, VK_UP, VK_LEFT, VK_UP, VK_UP, VK_LEFT}) {
        CTestDriver::SendKey(vk);
        seen.push_back(picker.GetColour());
      }
      CTestDriver::SendKey(VK_ESCAPE);
      EXPECT_FALSE(picker.IsOpen());
      EXPECT_EQ(picker.GetColour(), RGB(0, 0, 255)) << "cancelled: the colour at opening, though tracking changed it";
      // Drops the notes of the first opening, tracking included, so that only the tapped choice is
      // compared.
      dlg.m_colourNotes.clear();
      CTestDriver::Click(kColour);
      RECT palette;
      GetWindowRect(picker.GetPopup(), &palette);
      // Tap where the palette shows red, as a person would.
      PaintAllNow();
      // A negative x means nothing found yet and keeps both loops going. The scan runs row by row
      // and stops at the first red pixel, then steps 2 pixels right and down into the cell: red
      // first seen at (50, 60) is tapped at (52, 62). The palette has to be painted first, as the
      // colours are read from the screen.
      POINT red{-1, -1};
      for (int y = palette.top; y < palette.bottom && red.x < 0; ++y) {
        for (int x = palette.left; x < palette.right && red.x < 0; ++x) {
          if (GetScreenSurface()->GetPixel(x, y) == RGB(255, 0, 0)) red = POINT{x + 2, y + 2};
        }
      }
      ASSERT_GE(red.x, 0) << "no red in the palette";
      CTestDriver::TapAt(red);
      EXPECT_FALSE(picker.IsOpen());
      CTestDriver::Click(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(picture, "");
    // Right to Blue-grey, up to Indigo, up off the first row to the default row, up to the
    // keeping row (the colour at opening), left to the last cell, up twice, left.
    const std::vector<COLORREF> expected = {RGB(123, 123, 192), RGB(75, 0, 130),    CLR_DEFAULT,        RGB(0, 0, 255),
                                            RGB(255, 255, 255), RGB(192, 192, 192), RGB(127, 127, 127), RGB(128, 0, 128)};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(dlg.m_colour.GetColour(), RGB(255, 0, 0));
    // Here CHANGED comes once, before the palette closes, and is not repeated after ACCEPTED as it
    // is by the thickness picker.
    const std::vector<std::pair<UINT, WPARAM>> notes = {{WM_COLOUR_OPENED, RGB(0, 0, 255)},
                                                        {WM_COLOUR_CHANGED, RGB(255, 0, 0)},
                                                        {WM_COLOUR_CLOSED, RGB(255, 0, 0)},
                                                        {WM_COLOUR_ACCEPTED, RGB(255, 0, 0)}};
    EXPECT_EQ(dlg.m_colourNotes, notes);
  }
}

}  // namespace
