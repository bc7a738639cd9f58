// The wind dialog on a profile of its own: bands set for a selection, the
// step buttons' wrap and limits, a bad entry refused, and its picture on the
// three screens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/geo/UnitConverter.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/waypoint/WindDlg.h"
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

constexpr double kDeg = M_PI / 180.0;

class WindDialog : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    g_activeUnits = &m_units;  // metric: wind in km/h
    RegisterAppDialogTemplates();
    m_profile.Reset(-1);
  }
  void TearDown() override {
    g_activeUnits = nullptr;
    UiScreenTest::TearDown();
  }
  CWnd* Frame() { return CWnd::FromHandle(m_frame); }
  CListCtrl* List() { return static_cast<CListCtrl*>(CWnd::FromHandle(CTestDriver::Control(kWindListId))); }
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
    EXPECT_NEAR(b.direction, 250 * kDeg, 1e-6) << band;
    EXPECT_NEAR(b.speed, 10.0, 1e-6) << band;
    EXPECT_NEAR(b.u, 10.0 * std::sin(250 * kDeg), 1e-6) << band;
    EXPECT_NEAR(b.v, 10.0 * std::cos(250 * kDeg), 1e-6) << band;
  }
  EXPECT_EQ(m_profile.GetBandAt(0).speed, wind::kUnset) << "an unselected band keeps its wind";
  EXPECT_EQ(m_profile.GetBandAt(3).speed, wind::kUnset);
  double direction = 0, speed = 0;
  m_profile.GetCurrentWind(direction, speed);
  EXPECT_NEAR(direction, 250 * kDeg, 1e-6);
  EXPECT_NEAR(speed, 10.0, 1e-6);
}

struct StepCase {
  int field;
  const wchar_t* before;
  int button;
  const wchar_t* after;
};

TEST_F(WindDialog, TheStepButtonsWrapTheDirectionAndKeepTheSpeedAboveZero) {
  const StepCase cases[] = {
      {kWindDirectionId, L"355", kWindStepIds[0], L"5°"},
      {kWindDirectionId, L"1", kWindStepIds[2], L"360°"},
      {kWindDirectionId, L"90", kWindStepIds[1], L"91°"},
      {kWindSpeedId, L"1", kWindStepIds[3], L"0"},
      {kWindSpeedId, L"20", kWindStepIds[1], L"21"},
  };
  for (const StepCase& c : cases) {
    CWindDlg dialog(Frame(), m_profile);
    std::wstring after;
    CTestDriver driver;
    driver.Then([&] {
      CTestDriver::SetText(c.field, c.before);
      SetFocus(CTestDriver::Control(c.field));
      CTestDriver::Click(c.button);
      after = CTestDriver::GetText(c.field);
      CTestDriver::Command(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(after, c.after) << WideToUtf8(c.before);
  }
}

TEST_F(WindDialog, ABadEntryIsRefusedAndChangesNothing) {
  CWindDlg dialog(Frame(), m_profile);
  CTestDriver driver;
  bool boxShown = false;
  HWND wind = nullptr;
  driver.Then([&] {
    wind = CTestDriver::ActiveDialog();
    CTestDriver::SetText(kWindDirectionId, L"abc");
    CTestDriver::SetText(kWindSpeedId, L"20");
    PostMessage(CTestDriver::ActiveDialog(), WM_COMMAND, kWindApplyId, 0);
  });
  driver.Then([&] {
    boxShown = CTestDriver::ActiveDialog() != nullptr && CTestDriver::ActiveDialog() != wind;
    SendMessage(CTestDriver::ActiveDialog(), WM_COMMAND, IDOK, 0);
  });
  driver.Then([&] { CTestDriver::Command(IDOK); });
  dialog.DoModal();
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(m_profile.GetBandAt(0).speed, wind::kUnset);
}

TEST_F(WindDialog, TheDialogStaysWholeOnEveryScreen) {
  struct Screen {
    int width, height, dpi;
  };
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  m_profile.SetBand(0, 270 * kDeg, 8, 0);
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
      EXPECT_TRUE(mvtest::WindowsOffScreen(CTestDriver::ActiveDialog()).empty())
          << size << ": " << mvtest::WindowsOffScreen(CTestDriver::ActiveDialog()).front();
      // Without a map view the top row is selected and highlighted; the button face is grey.
      RECT list, row{}, apply;
      GetWindowRect(CTestDriver::Control(kWindListId), &list);
      GetWindowRect(CTestDriver::Control(kWindApplyId), &apply);
      SendMessage(CTestDriver::Control(kWindListId), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
      EXPECT_EQ(picture->GetPixel(list.left + 4, list.top + (row.top + row.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT)) << size;
      EXPECT_EQ(picture->GetPixel(apply.left + 3, apply.top + 3), GetSysColor(COLOR_BTNFACE)) << size;
      EXPECT_EQ(CTestDriver::GetText(kWindSpeedLabelId), L"Sp. [km/h]");
      CTestDriver::Command(IDCANCEL);
    });
    dialog.DoModal();
  }
}

}  // namespace
