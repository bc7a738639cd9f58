// The misc page: its tools act only on OK (the reset of the "do not show
// again" answers, the copy of one map page onto the other, the defaults at
// the next start) and the copy's question names the pages the right way.
#include <gtest/gtest.h>

#include <string>

#include "app/frame/SaveSettingsFlag.h"
#include "app/ui/script/PilotScript.h"
#include "config/settings/Settings.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/dialogs_app/support/sheet_screen.h"

using namespace plat;

namespace {

constexpr int32_t kMiscPage = 21;
constexpr int kRestore = 1099, kMiscPageCopy = 1085, kReset = 1083, kCheckDevice = 1086, kDistance = 1023;

class MiscPageTest : public mvtest::SettingsSheetScreen {
 protected:
  void TearDown() override {
    SetSaveSettings(true);
    SettingsSheetScreen::TearDown();
  }
};

TEST_F(MiscPageTest, TheResetActsOnlyOnOk) {
  for (const int ending : {IDCANCEL, IDOK}) {
    g_settings->system.dsaFlags = 0x15;
    Run(kMiscPage, {[&](CSettingsSheet&) {
          EXPECT_FALSE(IsWindowVisible(CTestDriver::Control(kCheckDevice)));
          CTestDriver::Click(kReset);
          EXPECT_EQ(g_settings->system.dsaFlags, 0x15) << "not yet";
          CTestDriver::SelectItem(kDistance, 1);  // ellipsoid
          CTestDriver::Command(ending);
        }});
    EXPECT_EQ(g_settings->system.dsaFlags, ending == IDOK ? 0 : 0x15);
    EXPECT_EQ(g_settings->system.distCalcMethod, ending == IDOK ? 1 : 0);
  }
  EXPECT_EQ(g_settings->TakePendingChanges(), 0x400u);
}

// Yes closes the sheet as OK does (the opener then copies); No keeps it open
// without a request.
TEST_F(MiscPageTest, TheCopyQuestionNamesTheCurrentPageFirstAndYesClosesTheSheet) {
  struct Case {
    int32_t current;
    const char* question;
    bool yes;
  };
  const Case cases[] = {
      {1, "Do you wish to copy settings from map page 2 to map page 1? (All settings for map page 1 will be lost!)", true},
      {0, "Do you wish to copy settings from map page 1 to map page 2? (All settings for map page 2 will be lost!)", false},
      // A text page is current: nothing to copy from, said with one button.
      {-1, "Map settings can be copied from a map page only.", false},
  };
  for (const Case& c : cases) {
    g_settings->SetPageIndex(c.current);
    std::wstring question;
    int32_t from = -2, to = -2;
    const intptr_t result = Run(kMiscPage, {[](CSettingsSheet&) { CTestDriver::Click(kMiscPageCopy); },
                                            [&](CSettingsSheet&) {
                                              question = CTestDriver::GetText(kMessageBoxTextId);
                                              // A box of one button has OK.
                                              if (c.yes) CTestDriver::Click(IDYES);
                                              else if (!CTestDriver::Click(IDOK)) CTestDriver::Click(IDNO);
                                            },
                                            [&](CSettingsSheet& sheet) {
                                              EXPECT_FALSE(c.yes) << "the sheet stays open after Yes";
                                              sheet.MapPageCopy(from, to);
                                              CTestDriver::Command(IDCANCEL);
                                            }});
    EXPECT_EQ(result, c.yes ? IDOK : IDCANCEL) << c.question;
    EXPECT_EQ(OneLine(question), c.question);
    if (!c.yes) EXPECT_EQ(from, -1) << "no request";
    if (!c.yes) EXPECT_EQ(to, -1);
  }
}

TEST_F(MiscPageTest, RestoringTheDefaultsIsAskedOfTheExit) {
  Run(kMiscPage, {[](CSettingsSheet&) {
        CTestDriver::Check(kRestore, true);
        CTestDriver::Command(IDCANCEL);
      }});
  EXPECT_TRUE(GetSaveSettings()) << "Cancel";
  Run(kMiscPage, {[](CSettingsSheet&) {
        CTestDriver::Check(kRestore, true);
        CTestDriver::Command(IDOK);
      }});
  EXPECT_FALSE(GetSaveSettings());
  Run(kMiscPage, {[](CSettingsSheet&) {
        EXPECT_EQ(SendMessage(CTestDriver::Control(kRestore), BM_GETCHECK, 0, 0), BST_CHECKED);
        CTestDriver::Command(IDCANCEL);
      }});
}

}  // namespace
