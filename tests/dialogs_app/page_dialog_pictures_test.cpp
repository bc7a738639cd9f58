// The dialogs the map-page pages open, on the three screens: nothing cut off,
// and each shows the colours it was given (a picker's face in its colour).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "settings/map/SchemeDialogs.h"
#include "tests/settings/support/polar_screen.h"
#include "tests/dialogs_app/support/sheet_screen.h"

using namespace plat;

namespace {

// Walks through the dialogs on each screen size and calls Check while one is open, since Check
// works on whichever dialog is active.
class PageDialogPictures : public mvtest::SettingsSheetScreen {
 protected:
  // The active dialog is whole; it goes into a picture; the picker's face shows the colour.
  void Check(const std::string& name, int picker, COLORREF colour) {
    // ADD_FAILURE does not stop the test, so every control cut off is reported and the picture is
    // still saved for a look at the layout.
    for (const std::string& line : mvtest::CutOffControls(CTestDriver::ActiveDialog())) ADD_FAILURE() << name << ": " << line;
    PaintAllNow();
    RECT r{};
    GetWindowRect(CTestDriver::Control(picker), &r);
    EXPECT_EQ(GetScreenSurface()->GetPixel((r.left + r.right) / 2, r.top + 3), colour) << name;
    // SavePng returns 0 on success. The name carries the screen size, so the three screens do not
    // overwrite each other's pictures.
    EXPECT_EQ(SavePng(*GetScreenSurface(), m_root + "/" + name + ".png"), 0);
  }
};

TEST_F(PageDialogPictures, NavboxPropertiesAndSchemeDialogsAreWholeOnEveryScreen) {
  struct Screen {
    int width, height, dpi;
  };
  // The last screen has 192 dpi, twice the 96 of the others, so the layout is also tried with
  // scaling.
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  // Town would come before water in the object list; with water alone the dialog opens on it and
  // the picker shows the colour of elementStyles[0].
  SetTerrainKindSource([](int32_t kind) { return kind == 0; });  // water only
  CMapPage& page = g_settings->GetPage(0);
  g_settings->SetPageIndex(0);
  page.ReleaseItems();
  auto* box = new CNavBox(1, L"Dis", 34, L"Distance to target (Dis)", 0, true);
  box->fillStyle.SetColor(RGB(0, 160, 0), true, true);
  page.AddItem(box);
  page.elementStyles[0].pen.SetColor(RGB(0, 0, 200), true, true);
  for (const Screen& s : screens) {
    // The screen is set before Run, so the sheet and its dialogs are laid out for it.
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    Run(6, {[](CSettingsSheet&) {
              static_cast<CListCtrl*>(CWnd::FromHandle(CTestDriver::Control(1061)))->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
              CTestDriver::Click(1083);
            },
            [&](CSettingsSheet&) {
              Check("navbox properties " + size, 1257, RGB(0, 160, 0));
              CTestDriver::Click(IDCANCEL);
            },
            [](CSettingsSheet&) { CTestDriver::Command(IDCANCEL); }});
    // Goes two dialogs deep and back: 1083 opens the properties from the page, then the copy
    // dialog from the properties, and each is cancelled in turn.
    Run(0, {[](CSettingsSheet&) { CTestDriver::Click(1083); },
            [&](CSettingsSheet&) {
              Check("scheme properties " + size, 1024, RGB(0, 0, 200));
              CTestDriver::Click(1083);
            },
            [&](CSettingsSheet&) {
              // Only the layout is checked here, without the colour and picture that Check would
              // want.
              for (const std::string& line : mvtest::CutOffControls(CTestDriver::ActiveDialog()))
                ADD_FAILURE() << "copy scheme " << size << ": " << line;
              CTestDriver::Click(IDCANCEL);
            },
            [](CSettingsSheet&) { CTestDriver::Click(IDCANCEL); },
            [](CSettingsSheet&) { CTestDriver::Command(IDCANCEL); }});
  }
  // This fixture has no TearDown of its own to clear the source, so the test does it.
  SetTerrainKindSource(nullptr);
}

}  // namespace
