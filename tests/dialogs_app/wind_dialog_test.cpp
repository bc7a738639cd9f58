// The wind dialog on a profile of its own: bands set for a selection, the
// step buttons' wrap and limits, a bad entry refused, and its picture on the
// three screens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/geo/UnitConverter.h"
#include "core/text/FormatText.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/waypoint/WindDlg.h"
#include "dialogs/waypoint/WindListCtrl.h"
#include "flight/wind/WindProfile.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

// Opens the wind dialog modally over a profile owned by the fixture and works it from steps queued
// beforehand on a CTestDriver, which run while DoModal is waiting. The steps set and read controls
// by id, keep what they saw in locals captured by reference, and close the dialog with an OK or
// Cancel command, without which DoModal would not return. The locals and the profile are then
// checked after it has ended, when the controls are gone. The profile holds radians and metres per
// second, while the edits take degrees and, with the units set here, km/h.
constexpr double kWindDialogDeg = M_PI / 180.0;

class WindDialog : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    g_activeUnits = &m_units;  // metric: wind in km/h
    RegisterAppDialogTemplates();
    // The bands start out unset, which the tests rely on when they expect wind::kUnset in a band
    // they left alone.
    m_profile.Reset(-1);
  }
  void TearDown() override {
    // The global points at a member of this fixture, and the next test gets a new fixture, so the
    // pointer must not outlive this one.
    g_activeUnits = nullptr;
    UiScreenTest::TearDown();
  }
  CWnd* Frame() { return CWnd::FromHandle(m_frame); }
  // Looked up by id on every call, so it works only inside a driver step while the dialog is open.
  // The cast is unchecked.
  CListCtrl* List() { return static_cast<CListCtrl*>(CWnd::FromHandle(CTestDriver::Control(kWindListId))); }
  // Replaces the selection rather than adding to it: item -1 addresses all items, so the first
  // call deselects everything. The arguments are list rows, not bands; the highest band comes
  // first, so row = 10 - band.
  void SelectRows(std::initializer_list<int> rows) {
    List()->SetItemState(-1, 0, LVIS_SELECTED);
    for (int row : rows) List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }

  CUnitConverter m_units;
  CWindProfile m_profile;
};

TEST_F(WindDialog, ApplySetsEverySelectedBandAndTheCurrentWind) {
  CWindDlg dialog(Frame(), m_profile);
  std::wstring range;
  CTestDriver driver;
  driver.Then([&] {
    ASSERT_EQ(List()->GetItemCount(), 11) << "bands 0 .. 10, highest first";
    SelectRows({8, 9});  // bands 2 and 1
    // Read before Apply, from the selection alone. Bands are 300 m thick, so bands 1 and 2
    // together span 300 m to 900 m.
    range = CTestDriver::GetText(kWindRangeId);
    CTestDriver::SetText(kWindDirectionId, L"250");
    CTestDriver::SetText(kWindSpeedId, L"36");
    CTestDriver::Click(kWindApplyId);
    CTestDriver::Command(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(range, L"300m - 900m");
  for (int band : {1, 2}) {
    const WindBand b = m_profile.GetBandAt(band);
    EXPECT_NEAR(b.direction, 250 * kWindDialogDeg, 1e-6) << band;
    // 36 km/h / 3.6 = 10 m/s.
    EXPECT_NEAR(b.speed, 10.0, 1e-6) << band;
    // The components are the sine and cosine of the direction as entered, with no change of sign:
    // 250° at 10 m/s gives u = -9.40 and v = -3.42.
    EXPECT_NEAR(b.u, 10.0 * std::sin(250 * kWindDialogDeg), 1e-6) << band;
    EXPECT_NEAR(b.v, 10.0 * std::cos(250 * kWindDialogDeg), 1e-6) << band;
  }
  EXPECT_EQ(m_profile.GetBandAt(0).speed, wind::kUnset) << "an unselected band keeps its wind";
  EXPECT_EQ(m_profile.GetBandAt(3).speed, wind::kUnset);
  double direction = 0, speed = 0;
  // Apply sets the current wind as well as the selected bands, and OK keeps both.
  m_profile.GetCurrentWind(direction, speed);
  EXPECT_NEAR(direction, 250 * kWindDialogDeg, 1e-6);
  EXPECT_NEAR(speed, 10.0, 1e-6);
}

// One press of a step button: the text put in the field, the button pressed and the text expected
// afterwards.
struct WindDialogStepCase {
  int field;
  const wchar_t* before;
  int button;
  const wchar_t* after;
};

// 355 + 10 passes 360 and comes out as 5°, while 1 - 1 shows as 360° and not as 0°. A speed of 1
// stepped down stops at 0 instead of going negative. The direction gets its degree sign back
// although the text was typed without one.
TEST_F(WindDialog, TheStepButtonsWrapTheDirectionAndKeepTheSpeedAboveZero) {
  const WindDialogStepCase cases[] = {
      {kWindDirectionId, L"355", kWindStepIds[0], L"5°"},
      {kWindDirectionId, L"1", kWindStepIds[2], L"360°"},
      {kWindDirectionId, L"90", kWindStepIds[1], L"91°"},
      {kWindSpeedId, L"1", kWindStepIds[3], L"0"},
      {kWindSpeedId, L"20", kWindStepIds[1], L"21"},
  };
  for (const WindDialogStepCase& c : cases) {
    // A new dialog for each case, closed with Cancel, so no case starts from the text another one
    // left.
    CWindDlg dialog(Frame(), m_profile);
    std::wstring after;
    CTestDriver driver;
    driver.Then([&] {
      CTestDriver::SetText(c.field, c.before);
      // The focus decides which field a button steps: the same kWindStepIds[1] takes the direction
      // from 90 to 91 and the speed from 20 to 21. It must be set before the click.
      SetFocus(CTestDriver::Control(c.field));
      CTestDriver::Click(c.button);
      after = CTestDriver::GetText(c.field);
      CTestDriver::Command(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(after, c.after) << WideToUtf8(c.before);
  }
}

TEST_F(WindDialog, LeftAndRightMoveBetweenTheControls) {
  CWindDlg dialog(Frame(), m_profile);
  HWND afterRight = nullptr, afterLeft = nullptr, afterNextKey = nullptr, direction = nullptr, speed = nullptr;
  CTestDriver driver;
  driver.Then([&] {
    direction = CTestDriver::Control(kWindDirectionId);
    speed = CTestDriver::Control(kWindSpeedId);
    SetFocus(CTestDriver::Control(kWindDirectionId));
    CTestDriver::SendKey(VK_RIGHT);
    afterRight = GetFocus();
    CTestDriver::SendKey(VK_LEFT);
    afterLeft = GetFocus();
    // Left has just put the focus back on the direction, so this key starts from there and is
    // expected to move on to the speed, as Right did.
    CTestDriver::SendKey(193);
    afterNextKey = GetFocus();
    CTestDriver::Command(IDCANCEL);
  });
  dialog.DoModal();
  // The handles all start as nullptr, so without this check the comparisons below would also pass
  // if the step had never run or found no control.
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(afterRight, speed);
  EXPECT_EQ(afterLeft, direction);
  EXPECT_EQ(afterNextKey, speed);
}

TEST_F(WindDialog, ABadEntryIsRefusedAndChangesNothingAndOkStillCloses) {
  CWindDlg dialog(Frame(), m_profile);
  CTestDriver driver;
  int boxes = 0;
  HWND wind = nullptr;
  // Counts a dialog only if it is not the wind dialog itself, then answers whichever is active
  // with OK. It needs the wind handle stored by the first step.
  auto answerBox = [&] {
    boxes += CTestDriver::ActiveDialog() != nullptr && CTestDriver::ActiveDialog() != wind;
    SendMessage(CTestDriver::ActiveDialog(), WM_COMMAND, IDOK, 0);
  };
  driver.Then([&] {
    wind = CTestDriver::ActiveDialog();
    CTestDriver::SetText(kWindDirectionId, L"abc");
    CTestDriver::SetText(kWindSpeedId, L"20");
    // Posted, not sent: the refusal opens a modal box, and SendMessage would not return until that
    // box was closed. Posting lets this step finish so that the next one can answer the box.
    PostMessage(CTestDriver::ActiveDialog(), WM_COMMAND, kWindApplyId, 0);
  });
  driver.Then(answerBox);
  // The bad text is still in the edit, so OK brings up the message a second time and then closes
  // the dialog.
  driver.Then([&] { PostMessage(CTestDriver::ActiveDialog(), WM_COMMAND, IDOK, 0); });
  driver.Then(answerBox);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(boxes, 2) << "Apply and OK each said it";
  // The speed of 20 was valid, but the direction was not, so neither of the two is stored.
  EXPECT_EQ(m_profile.GetBandAt(0).speed, wind::kUnset);
  double direction = 0, speed = 0;
  m_profile.GetCurrentWind(direction, speed);
  EXPECT_EQ(speed, wind::kUnset);
}

TEST_F(WindDialog, TheDialogStaysWholeOnEveryScreen) {
  struct Screen {
    int width, height, dpi;
  };
  // The last screen has twice the dpi of the others, so its 800x480 pixels offer the room of
  // 400x240 at 96 dpi.
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  m_profile.SetBand(0, 270 * kWindDialogDeg, 8, 0);
  const std::string folder = mvtest::MakeTempDir("wind-pictures");
  for (const Screen& s : screens) {
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    CWindDlg dialog(Frame(), m_profile);
    CTestDriver driver;
    driver.Then([&] {
      PaintAllNow();
      const std::string file = folder + "/wind-" + size + ".png";
      ASSERT_EQ(SavePng(*GetScreenSurface(), file), 0);
      auto picture = LoadPng(file);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->Width(), s.width);
      // The streamed text is evaluated only when the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(mvtest::WindowsOffScreen(CTestDriver::ActiveDialog()).empty())
          << size << ": " << mvtest::WindowsOffScreen(CTestDriver::ActiveDialog()).front();
      // Without a map view the top row is selected and highlighted; the button face is grey.
      RECT list, row{}, apply;
      GetWindowRect(CTestDriver::Control(kWindListId), &list);
      GetWindowRect(CTestDriver::Control(kWindApplyId), &apply);
      // The message reads the rectangle's left field as the part wanted, and zero asks for the
      // whole row, hence row{} above. The answer is in client coordinates, unlike the two window
      // rectangles, so the list's top is added below.
      SendMessage(CTestDriver::Control(kWindListId), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
      EXPECT_EQ(picture->GetPixel(list.left + 4, list.top + (row.top + row.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT)) << size;
      EXPECT_EQ(picture->GetPixel(apply.left + 3, apply.top + 3), GetSysColor(COLOR_BTNFACE)) << size;
      EXPECT_EQ(CTestDriver::GetText(kWindSpeedLabelId), L"Sp. [km/h]");
      CTestDriver::Command(IDCANCEL);
    });
    dialog.DoModal();
  }
}

// The screen as a picture, for pixels.
std::unique_ptr<CSurface> ScreenPicture(const std::string& name) {
  PaintAllNow();
  const std::string file = mvtest::MakeTempDir("wind-list") + "/" + name + ".png";
  // The picture comes back from the file as a surface of its own, so later painting on the screen
  // does not change it. A failed save gives nullptr, which the callers assert on.
  if (SavePng(*GetScreenSurface(), file) != 0) return nullptr;
  return LoadPng(file);
}

// A list row's rectangle on the screen, scrolled into view.
RECT RowOnScreen(int row) {
  HWND list = CTestDriver::Control(kWindListId);
  // Scrolled first, because scrolling moves the rows and a rectangle taken earlier would be out of
  // date.
  SendMessage(list, LVM_ENSUREVISIBLE, row, 0);
  RECT r{};
  SendMessage(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
  ClientToScreen(list, &topLeft);
  ClientToScreen(list, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The mask drops the top byte, so just the three colour bytes are compared.
bool Black(const CSurface& picture, int x, int y) { return (picture.GetPixel(x, y) & 0xFFFFFF) == 0; }

TEST_F(WindDialog, EachRowShowsItsBandsWindAsTextAndAnArrowScaledToTheStrongest) {
  // Bands 1 (strongest, 8 m/s), 2 (2 m/s) and 3 (calm) from the west.
  m_profile.SetBand(1, 270 * kWindDialogDeg, 8, 0);
  m_profile.SetBand(2, 270 * kWindDialogDeg, 2, 0);
  m_profile.SetBand(3, 270 * kWindDialogDeg, 0, 0);
  CWindDlg dialog(Frame(), m_profile);
  CTestDriver driver;
  driver.Then([&] {
    auto* list = static_cast<CWindListCtrl*>(CWnd::FromHandle(CTestDriver::Control(kWindListId)));
    std::wstring wind, altitude;
    struct Row {
      int band;
      const wchar_t* wind;  // 8 m/s = 28.8 km/h, 2 m/s = 7.2 km/h, two digits at least
      const wchar_t* altitude;
    } rows[] = {{1, L"270°/29", L"300m"}, {2, L"270°/07", L"600m"}, {3, L"270°/00", L"900m"}};
    for (const Row& r : rows) {
      list->RowTexts(10 - r.band, wind, altitude);
      EXPECT_EQ(wind, r.wind) << r.band;
      EXPECT_EQ(altitude, r.altitude) << r.band;
    }
    SendMessage(CTestDriver::Control(kWindListId), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), 0);
    // Arrows point east along the square's middle line: the strongest as wide
    // as its square, 2 m/s half as wide (sqrt(7.5 / 30)), calm only the ring.
    for (int band : {1, 2, 3}) {
      // RowOnScreen may scroll the list, so it has to run before the picture is taken.
      const RECT square = CWindListCtrl::ArrowSquare(RowOnScreen(10 - band));
      auto picture = ScreenPicture("band" + std::to_string(band));
      ASSERT_NE(picture, nullptr);
      const int side = square.right - square.left, cy = square.top + side / 2, cx = square.left + side / 2;
      // Two pixels inside the square's left edge: only an arrow of full width reaches that far.
      EXPECT_EQ(Black(*picture, square.left + 2, cy), band == 1) << band;
      // The 2 m/s arrow is sqrt(2 / 8) = half the square wide, so its tail lies side / 4 left of
      // the centre. With a side of 20 the tail is at cx - 5; this samples cx - 3, just inside it,
      // and the next line cx - 8, just outside.
      EXPECT_EQ(Black(*picture, cx - side / 4 + 2, cy), band != 3) << band;
      EXPECT_EQ(Black(*picture, cx - side / 4 - 3, cy), band == 1) << band;
      int black = 0;
      // The calm band's ring crosses the middle line too, so black pixels are expected for all
      // three bands.
      for (int x = square.left; x < square.right; ++x) black += Black(*picture, x, cy);
      EXPECT_GT(black, 0) << band;
    }
    CTestDriver::Command(IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(WindDialog, APressOrADragOnTheRowsShowsTheRangeOfTheBands) {
  CWindDlg dialog(Frame(), m_profile);
  std::wstring one, two;
  CTestDriver driver;
  driver.Then([&] {
    // Row 9 is band 1 (300 m), row 8 band 2.
    const RECT band1 = RowOnScreen(9);
    const POINT at{(band1.left + band1.right) / 3, (band1.top + band1.bottom) / 2};
    CTestDriver::TapAt(at);
    one = CTestDriver::GetText(kWindRangeId);
    const RECT band2 = RowOnScreen(8);
    // Dragging from band 1 to band 2 selects both, so the upper limit moves from 600 m to 900 m
    // while the lower stays at 300 m.
    CTestDriver::DragAt(at, POINT{at.x, (band2.top + band2.bottom) / 2}, 2);
    two = CTestDriver::GetText(kWindRangeId);
    CTestDriver::Command(IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_EQ(one, L"300m - 600m");
  EXPECT_EQ(two, L"300m - 900m");
}

TEST_F(WindDialog, AStrokeOnThePadIsTheWindItDraws) {
  CWindDlg dialog(Frame(), m_profile);
  std::wstring upDirection, upSpeed, acrossDirection, acrossSpeed;
  int width = 0;
  CTestDriver driver;
  driver.Then([&] {
    SelectRows({10});  // band 0 (its empty wind shows in the edits)
    HWND pad = CTestDriver::Control(kWindPadId);
    ASSERT_NE(pad, nullptr);
    RECT r;
    GetWindowRect(pad, &r);
    RECT client;
    GetClientRect(pad, &client);
    // The stroke is measured against the client width, without the border, so the expected speed
    // must use the same width.
    width = client.right;
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Upwards (towards north): the wind blows north, so it comes from the south.
    CTestDriver::DragAt(centre, POINT{centre.x, centre.y - 20});
    upDirection = CTestDriver::GetText(kWindDirectionId);
    upSpeed = CTestDriver::GetText(kWindSpeedId);
    // Across the whole pad to the east: 30 m/s from the west.
    POINT origin{0, 0};
    // Starts exactly at the client's left edge, so that a stroke of width pixels covers the full
    // scale.
    ClientToScreen(pad, &origin);
    const POINT from{origin.x, centre.y};
    CTestDriver::DragAt(from, POINT{from.x + width, centre.y});
    acrossDirection = CTestDriver::GetText(kWindDirectionId);
    acrossSpeed = CTestDriver::GetText(kWindSpeedId);
    // Idle again, the pad shows the arrow of the edits: a black line east through its middle.
    auto picture = ScreenPicture("pad");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(Black(*picture, centre.x + width / 4, centre.y)) << "the arrow's line";
    CTestDriver::Click(kWindApplyId);
    CTestDriver::Command(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(upDirection, L"180°");
  // 30 m/s x (20 / width)^2, in km/h.
  EXPECT_EQ(upSpeed, FormattedText(L"%.0f", 30.0 * 400 / (width * width) * 3.6));
  EXPECT_EQ(acrossDirection, L"270°");
  // The full width is 30 m/s, and 30 x 3.6 = 108 km/h.
  EXPECT_EQ(acrossSpeed, L"108");
  const WindBand b = m_profile.GetBandAt(0);
  EXPECT_NEAR(b.direction, 270 * kWindDialogDeg, 1e-6);
  EXPECT_NEAR(b.speed, 30.0, 1e-6);
}

}  // namespace
