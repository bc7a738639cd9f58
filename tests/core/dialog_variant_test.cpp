/*
 * Checks that the shape of the screen decides which of three templates a dialog uses. A simulated
 * screen is configured and measured, then SelectDialogTemplate picks one of the ids passed to it.
 * The first test opens the chosen dialog and reads its caption; the second compares only the ids.
 * Templates and screen settings are shared by the process, so both tests put them back at the end.
 */
#include <gtest/gtest.h>

#include "core/screen/ScreenMetrics.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"

using namespace plat;

namespace {

// The same test dialog as portrait (id 150), landscape (10050) and tall (11050)
// templates; each variant says which it is in its caption.
DialogTemplate Variant(int id, const wchar_t* caption, int cx, int cy) {
  DialogTemplate t;
  t.id = id;
  t.style = WS_POPUP | WS_CAPTION;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  // Positions follow the template's size: with cy 180 the buttons start at 162 and end at 176,
  // inside the dialog.
  t.items = {{1001, L"EDIT", L"", 4, 4, cx - 8, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
             {IDOK, L"BUTTON", L"OK", 4, cy - 18, 40, 14, WS_VISIBLE | BS_DEFPUSHBUTTON, 0},
             {IDCANCEL, L"BUTTON", L"Cancel", 50, cy - 18, 40, 14, WS_VISIBLE, 0}};
  return t;
}

TEST(DialogVariants, TheScreenChoosesTheTemplateTheDialogOpensWith) {
  RegisterDialogTemplate(Variant(150, L"portrait", 150, 180));
  RegisterDialogTemplate(Variant(10050, L"landscape", 200, 130));
  RegisterDialogTemplate(Variant(11050, L"tall", 150, 220));
  struct Case {
    int width, height, dpi;
    const wchar_t* caption;
  };
  // The dpi does not change the choice: 480x640 at 192 has the same 3:4 shape as 240x320 at 96.
  // Only the longer 480x800 counts as tall.
  for (const Case c : {Case{240, 320, 96, L"portrait"}, Case{320, 240, 96, L"landscape"}, Case{480, 640, 192, L"portrait"},
                       Case{480, 800, 192, L"tall"}}) {
    // The order matters: the measurement reads this configuration, and the id is fixed when the
    // dialog is constructed below.
    SetScreenConfig(ScreenConfig{c.width, c.height, c.dpi, 0});
    InitScreenMetrics();
    UpdateScreenKind();
    CDialog dlg(static_cast<UINT>(SelectDialogTemplate(150, 10050, 11050)));
    std::wstring caption;
    CTestDriver driver;
    // DoModal blocks until the dialog closes, so this step is queued beforehand and runs while it
    // is open. The caption must be read before the click on OK ends the dialog.
    driver.Then([&] {
      caption = GetWindowText(CTestDriver::ActiveDialog());
      CTestDriver::SetText(1001, L"x");
      CTestDriver::Click(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, c.caption) << c.width << "x" << c.height;
  }
  for (int id : {150, 10050, 11050}) RemoveDialogTemplate(id);
  SetScreenConfig(ScreenConfig{});
  InitScreenMetrics();
  UpdateScreenKind();
}

// A page constructor chooses its template right after start-up measured the
// screen; nothing else has updated the kind by then.
TEST(DialogVariants, TheKindFollowsTheMeasurementWithoutAnUpdate) {
  RegisterDialogTemplate(Variant(10050, L"landscape", 200, 130));
  RegisterDialogTemplate(Variant(11050, L"tall", 150, 220));
  struct Case {
    int width, height;
    int32_t expected;
  };
  // Each case needs a different template from the one before, so a kind kept from the previous
  // round would fail. A wide 800x480 is landscape, not tall.
  for (const Case c : {Case{320, 240, 10050}, Case{480, 800, 11050}, Case{240, 320, 150}, Case{800, 480, 10050}}) {
    SetScreenConfig(ScreenConfig{c.width, c.height, 96, 0});
    InitScreenMetrics();
    EXPECT_EQ(SelectDialogTemplate(150, 10050, 11050), c.expected) << c.width << "x" << c.height;
  }
  for (int id : {10050, 11050}) RemoveDialogTemplate(id);
  SetScreenConfig(ScreenConfig{});
  InitScreenMetrics();
}

}  // namespace
