// The user interface page: its three spin fields refuse what is no whole
// number in their range and store nothing then; a stored time-out below the
// range comes back as its lowest value; the bars' change reaches the frame,
// the regional format the date texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/frame/FrameMessages.h"
#include "app/ui/script/PilotScript.h"
#include "config/settings/Settings.h"
#include "core/text/DateFormatRow.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "platform/os/text/text.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/dialogs_app/support/sheet_screen.h"

using namespace plat;

namespace {

// Page index that Run opens the settings sheet on.
constexpr int32_t kUiPage = 18;
// Control ids of the fields and boxes these tests drive on that page.
constexpr int kTimeout = 1053, kDrag = 1054, kSnap = 1055, kCommandBar = 1071, kRegion = 1029;

class UiPageTest : public mvtest::SettingsSheetScreen {};

TEST_F(UiPageTest, BadNumbersAreRefusedWithTheirFieldAndNothingIsStored) {
  struct Case {
    int id;
    const wchar_t* text;
    const char* message;
  };
  const char* const kSeconds = "Dialog timeout: whole seconds from 1 to 100";
  const char* const kPixels = "Drag limit: whole pixels from 1 to 100";
  const Case cases[] = {
      {kTimeout, L"", kSeconds},                 // empty
      {kTimeout, L"0", kSeconds},                // below
      {kTimeout, L"101", kSeconds},              // above
      {kTimeout, L"12345678901234", kSeconds},   // too long for any number
      {kTimeout, L"5 s", kSeconds},              // a unit where none is taken
      {kTimeout, L"2.5", kSeconds},
      {kDrag, L"-3", kPixels},
      {kDrag, L"many", kPixels},
      {kSnap, L"200", "Snap pix: whole pixels from 1 to 100"},
  };
  for (const Case& c : cases) {
    std::wstring message;
    // The steps run in turn while the sheet is open: the first fills the page and presses OK, the
    // second answers the message box, the third finds the sheet again and cancels it.
    const intptr_t result = Run(kUiPage, {[&](CSettingsSheet&) {
                                            // A valid change made beside the bad number; it must
                                            // be dropped along with it.
                                            CTestDriver::Check(kCommandBar, false);
                                            CTestDriver::SetText(c.id, c.text);
                                            CTestDriver::Command(IDOK);
                                          },
                                          [&](CSettingsSheet&) {
                                            message = CTestDriver::GetText(kMessageBoxTextId);
                                            // With no message box up, the click would go to the
                                            // sheet itself, so an empty text is left for the
                                            // comparison below to report.
                                            if (!message.empty()) CTestDriver::Click(IDOK);
                                          },
                                          [](CSettingsSheet&) {
                                            EXPECT_EQ(WideToUtf8(GetWindowText(CTestDriver::ActiveDialog())),
                                                      "Settings - UI")
                                                << "the page stays";
                                            CTestDriver::Command(IDCANCEL);
                                          }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(OneLine(message), std::string("Invalid entry on page [User interface]! ") + c.message)
        << WideToUtf8(c.text);
    EXPECT_TRUE(g_settings->system.showCommandBar) << WideToUtf8(c.text);
    // The setting is kept in milliseconds while the page takes seconds, so the untouched 10000
    // stands for 10 s.
    EXPECT_EQ(g_settings->system.dialogTimeout, 10000);
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u);
  }
}

TEST_F(UiPageTest, ATimeoutBelowTheRangeShowsZeroAndIsStoredAsItsLowest) {
  g_settings->system.dialogTimeout = 500;
  Run(kUiPage, {[](CSettingsSheet&) {
        // Whole seconds are shown: 500 / 1000 gives 0. The test leaves this field alone, so OK
        // must accept that 0, although a typed 0 is refused in the cases above.
        EXPECT_EQ(CTestDriver::GetText(kTimeout), L"0");
        // Blanks around a number are accepted; 40 is stored.
        CTestDriver::SetText(kDrag, L" 40 ");
        CTestDriver::Command(IDOK);
      }});
  // The lowest value is 1 second, hence 1000.
  EXPECT_EQ(g_settings->system.dialogTimeout, 1000);
  EXPECT_EQ(g_settings->system.dragLimit, 40);
  // An exact compare, so a further change bit raised by this OK would fail too.
  EXPECT_EQ(g_settings->TakePendingChanges(), 0x400u);
}

TEST_F(UiPageTest, TheBarsReachTheFrameAndTheRegionTheDates) {
  // The date format is shared by the whole process, so its value is kept here and put back at the
  // end.
  const uint32_t before = GetDateFormatLcid();
  Run(kUiPage, {[](CSettingsSheet&) {
        EXPECT_EQ(WideToUtf8(GetWindowText(CTestDriver::Control(kRegion))), " <Auto>");
        CTestDriver::Check(kCommandBar, false);
        // The rows sort by name: " <Auto>" first, then "Catalan".
        CTestDriver::SelectItem(kRegion, 1);
        CTestDriver::Command(IDOK);
      }});
  EXPECT_FALSE(g_settings->system.showCommandBar);
  // Lets messages still queued for the frame arrive before its notes are read.
  CTestDriver::PumpUntilIdle();
  const auto& notes = FrameNotes();
  EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const mvtest::FrameNote& n) { return n.message == WM_MV_FULL_SCREEN; }))
      << "the frame lays itself out without the bar";
  // The page puts " <Auto>" ahead of the format rows, so list row 1 is the first entry here.
  const uint32_t catalan = DateFormatRows().front().lcid;
  EXPECT_EQ(g_settings->lcid, static_cast<int32_t>(catalan));
  EXPECT_EQ(GetDateFormatLcid(), catalan);
  // The checks above do not stop the test when they fail, so this is reached either way.
  SetDateFormatLcid(before);
}

}  // namespace
