// The menu page: the entries moved and changed in the list are the menu
// stored; a menu without its way to the settings or the exit is refused and
// nothing is stored; an entry the table does not know is kept as no action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/script/PilotScript.h"
#include "config/settings/Settings.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/dialogs_app/support/sheet_screen.h"

using namespace plat;

namespace {

constexpr int32_t kMenuPage = 15;
constexpr int kList = 1061, kUp = 1085, kDown = 1086, kInsert = 1083, kDelete = 1084;
// kUnknown has no row in the action table. kInput is a page of the settings, which the refusal
// test uses as an entry that does not count as Settings.
constexpr uint32_t kSettings = 29001, kInput = 29013, kUnknown = 99999, kExit = 29029;

class MenuPageTest : public mvtest::SettingsSheetScreen {
 protected:
  // Clears first because AddMenuId appends; the keys end up in the order given, so row n of the
  // list is keys[n].
  void SetMenu(const std::vector<uint32_t>& keys) {
    g_settings->system.menu.clear();
    for (uint32_t key : keys) g_settings->AddMenuId(key);
  }
  static CListCtrl& List() { return *static_cast<CListCtrl*>(CWnd::FromHandle(CTestDriver::Control(kList))); }
  // A list control keeps the selection mark and the selected state apart, so both are set.
  static void Mark(int row) {
    List().SetSelectionMark(row);
    List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Joins the rows with a bar, so one comparison covers their texts, order and number.
  static std::string Rows() {
    std::string out;
    for (int i = 0; i < List().GetItemCount(); ++i) out += WideToUtf8(List().GetItemText(i, 0)) + "|";
    return out;
  }
};

TEST_F(MenuPageTest, MovedRowsAreTheStoredMenuAndAnUnknownEntryIsKeptAsNoAction) {
  SetMenu({kSettings, kInput, kUnknown, kExit});
  Run(kMenuPage, {[](CSettingsSheet&) {
        EXPECT_EQ(Rows(), "Settings|Input|<no action>|Exit|");
        Mark(0);
        CTestDriver::Click(kUp);  // nothing above the first
        Mark(3);
        CTestDriver::Click(kDown);  // nothing below the last
        EXPECT_EQ(Rows(), "Settings|Input|<no action>|Exit|");
        // Input trades places with the row below it, going from row 1 to row 2.
        Mark(1);
        CTestDriver::Click(kDown);
        EXPECT_EQ(Rows(), "Settings|<no action>|Input|Exit|");
        // The new row appears directly above Input and looks the same as the unknown entry.
        CTestDriver::Click(kInsert);
        EXPECT_EQ(Rows(), "Settings|<no action>|<no action>|Input|Exit|");
        CTestDriver::Command(IDOK);
      }});
  // The unknown entry keeps its place but not its number: 99999 is stored as 0, like the inserted
  // row.
  EXPECT_EQ(g_settings->GetMenuIds(), (std::vector<uint32_t>{kSettings, 0, 0, kInput, kExit}));
  EXPECT_EQ(g_settings->TakePendingChanges(), 0x400000u);
}

TEST_F(MenuPageTest, AMenuWithoutSettingsOrExitIsRefused) {
  struct Case {
    const char* name;
    std::vector<uint32_t> keys;
    int deleteRow;
  };
  // The first case deletes Exit; the second deletes Settings and leaves Input, which opens only
  // one page and is not enough.
  const Case cases[] = {
      {"no exit", {kSettings, kInput, kExit}, 2},
      {"only a page of the settings", {kInput, kSettings, kExit}, 1},
  };
  for (const Case& c : cases) {
    SetMenu(c.keys);
    // The raw stored bytes, taken before the sheet opens, to show that a refused OK writes
    // nothing.
    const std::vector<uint8_t> before = g_settings->system.menu;
    std::wstring message;
    Run(kMenuPage, {[&](CSettingsSheet&) {
                      Mark(c.deleteRow);
                      CTestDriver::Click(kDelete);
                      CTestDriver::Command(IDOK);
                    },
                    [&](CSettingsSheet&) {
                      message = CTestDriver::GetText(kMessageBoxTextId);
                      // With no message box there is no text, and the click is skipped so that OK
                      // does not go to the sheet; the comparison after Run then reports the
                      // missing message.
                      if (!message.empty()) CTestDriver::Click(IDOK);
                    },
                    [](CSettingsSheet&) { CTestDriver::Command(IDCANCEL); }});
    EXPECT_EQ(OneLine(message), "Settings and Exit actions must be on the menu!") << c.name;
    EXPECT_EQ(g_settings->system.menu, before) << c.name;
    // Also taken in every case, so a bit left by one cannot show up in the next.
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u) << c.name;
  }
}

}  // namespace
