/*
 * Opens the polar page in a modal settings sheet for the tests and finds controls that do not fit.
 * SetUp registers the dialog templates that the page and its dialogs need, and TearDown removes
 * them again. RunPage queues the test's steps on a driver before the modal loop starts and hands
 * back how the sheet ended. CutOffControls is called from within such a step on an open dialog and
 * returns text lines, leaving it to the caller to turn them into failures.
 */
#include "tests/settings/support/polar_screen.h"

#include "app/ui/dialogs/VtxPropSheet.h"
#include "config/settings/Settings.h"
#include "platform/os/text/text.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/text_measure.h"
#include "platform/ui/window/window.h"
#include "polar/GliderTable.h"
#include "settings/polar/PagePolar.h"
#include "settings/polar/PolarTemplates.h"
#include "tests/platform/support/screen_check.h"

using namespace plat;

namespace mvtest {

void PolarScreenTest::SetUp() {
  UiScreenTest::SetUp();
  m_units.SetMetricUnits();
  RegisterPolarTemplates();
}

void PolarScreenTest::TearDown() {
  for (int id : {polarui::kPagePortrait, polarui::kPageLandscape, polarui::kPageTall, polarui::kCalcPortrait,
                 polarui::kCalcLandscape, polarui::kCalcTall, polarui::kSelectPortrait, polarui::kSelectLandscape,
                 polarui::kSelectTall})
    RemoveDialogTemplate(id);
  UiScreenTest::TearDown();
}

intptr_t PolarScreenTest::RunPage(std::vector<std::function<void(CPagePolar&)>> steps) {
  CPagePolar page(*g_settings, m_units);
  CVtxPropSheet sheet(L"Settings", nullptr, 0, L"settings");
  sheet.AddPage(&page);
  CTestDriver driver;
  // The steps refer to the page and run inside DoModal, so the page has to outlive that call; each
  // step itself is copied.
  for (auto& step : steps) driver.Then([&page, step] { step(page); });
  return sheet.DoModal();
}

namespace {

RECT ScreenRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

std::string Describe(HWND hwnd, const char* what) {
  return WideToUtf8(GetClassName(hwnd)) + " " + std::to_string(GetDlgCtrlID(hwnd)) + " '" +
         WideToUtf8(GetWindowText(hwnd)) + "' " + what;
}

// Labels and buttons show their whole text; edits and lists scroll.
bool ShowsWholeText(HWND hwnd) {
  const std::wstring cls = GetClassName(hwnd);
  // The comparison is case-sensitive, so both spellings of the class names are listed.
  if (cls != L"STATIC" && cls != L"BUTTON" && cls != L"Static" && cls != L"Button") return true;
  const std::wstring text = GetWindowText(hwnd);
  if (text.empty()) return true;
  const HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
  const SIZE extent = MeasureText(font, text);
  RECT client{};
  GetClientRect(hwnd, &client);
  // Two pixels of height are forgiven, none of width: text 15 high passes in a client area 13
  // high, 16 does not.
  return extent.cx <= client.Width() && extent.cy <= client.Height() + 2;
}

}  // namespace

std::vector<std::string> CutOffControls(HWND dialog) {
  // The dialog's own frame may stand beyond the screen (its caption hidden); its contents may not.
  std::vector<std::string> out;
  RECT client{};
  GetClientRect(dialog, &client);
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  // The client rectangle starts at 0,0, so it is moved to its place on the screen, the coordinates
  // GetWindowRect gives for the children.
  const RECT area{origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height()};
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    for (const std::string& line : WindowsOffScreen(child)) out.push_back(line);
    const RECT r = ScreenRectOf(child);
    // Touching the edge still fits. A child can add several lines, one for each rule it breaks.
    if (r.left < area.left || r.top < area.top || r.right > area.right || r.bottom > area.bottom)
      out.push_back(Describe(child, "reaches outside the dialog"));
    if (!ShowsWholeText(child)) out.push_back(Describe(child, "does not show its whole text"));
  }
  return out;
}

// Needs the exact name and returns the first match, or -1 when the table has none.
int GliderIndex(const std::wstring& name) {
  for (size_t i = 0; i < GliderTableCount; ++i)
    if (GliderRecordName(GliderTable[i]) == name) return static_cast<int>(i);
  return -1;
}

}  // namespace mvtest
