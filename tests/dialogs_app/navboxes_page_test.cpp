// The navboxes page over a small page of three navboxes: which rows each
// filter lists, the check boxes stored as visibility (also when the filter
// changes), the tap action, and the properties dialog on one or several
// navboxes, where only the properties given a value are written.
#include <gtest/gtest.h>

#include <string>

#include "app/ui/buttons/ColourPicker.h"
#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "app/ui/script/PilotScript.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/dialogs_app/support/sheet_screen.h"

using namespace plat;

namespace {

constexpr int32_t kNavboxesPage = 6;
constexpr int kShow = 1049, kFilter = 1023, kNavboxesPageList = 1061, kMultiple = 1071, kMove = 1070;
// Some ids return in the properties dialog: 1083 is the edit button here and "Value only" there,
// 1023 the filter here and the size there. The active dialog decides which one is meant.
constexpr int kSelectAll = 1084, kEdit = 1083, kAction = 1085;
// The properties dialog.
constexpr int kOne = 1222, kThree = 1224, kSize = 1023, kNavboxesPageFill = 1070, kOutline = 1072, kValueOnly = 1083;
constexpr int kBackgroundPicker = 1257, kFramePicker = 1025, kDataPicker = 1027;

class NavboxesPageTest : public mvtest::SettingsSheetScreen {
 protected:
  // Empties the page first so the three boxes are its only items, listed as rows 0, 1 and 2 in the
  // order they are added.
  void SetUp() override {
    SettingsSheetScreen::SetUp();
    g_settings->SetPageIndex(0);
    m_page = &g_settings->GetPage(0);
    m_page->ReleaseItems();
    // Navigation and altitude, altitude only, and a hidden speed box.
    m_dis = Add(1, L"Dis", 34, L"Distance to target (Dis)", true);
    // Group 2 is what the altitude filter (row 3) lists.
    m_alt = Add(2, L"Alt", 1, L"Altitude (Alt)", true);
    // Group 8 is what the speed filter (row 5) lists. Being hidden, this box is also the one
    // missing under "currently visible".
    m_gs = Add(8, L"GS", 27, L"Speed over ground (GS)", false);
    // Dis and Alt differ in line count and data colour but share the fill colour set below, so the
    // properties dialog meets both cases: values with nothing in common, shown as empty, and a
    // common one, shown as it is.
    m_dis->numLines = 1;
    m_alt->numLines = 3;
    m_dis->line1Color = RGB(0, 0, 255);
    m_alt->line1Color = RGB(0, 128, 0);
    m_dis->fillStyle.SetColor(RGB(255, 255, 0), true, true);
    m_alt->fillStyle.SetColor(RGB(255, 255, 0), true, true);
  }
  // The page is handed the new box and the fixture deletes none; the pointers it keeps are usable
  // as long as the page holds its items.
  CNavBox* Add(int32_t groups, const wchar_t* name, int32_t value, const wchar_t* longName, bool visible) {
    auto* box = new CNavBox(groups, name, value, longName, 0, visible);
    m_page->AddItem(box);
    return box;
  }
  // Looked up at every call, since each Run opens a new sheet with its own list window.
  static CListCtrl& List() { return *static_cast<CListCtrl*>(CWnd::FromHandle(CTestDriver::Control(kNavboxesPageList))); }
  // Writes "+ " after a checked row and "- " after an unchecked one, so one string covers the
  // rows, their order and their check boxes.
  static std::string Names() {
    std::string out;
    for (int i = 0; i < List().GetItemCount(); ++i)
      out += WideToUtf8(List().GetItemText(i, 0)) + (List().GetCheck(i) ? "+ " : "- ");
    return out;
  }
  // Selecting a row does not deselect the others, so all are cleared first. Pumping until idle
  // lets the page react before a caller looks at its buttons.
  static void Select(std::initializer_list<int> rows) {
    for (int i = 0; i < List().GetItemCount(); ++i) List().SetItemState(i, 0, LVIS_SELECTED);
    for (int row : rows) List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    CTestDriver::PumpUntilIdle();
  }
  CMapPage* m_page = nullptr;
  CNavBox* m_dis = nullptr;
  CNavBox* m_alt = nullptr;
  CNavBox* m_gs = nullptr;
};

TEST_F(NavboxesPageTest, TheFilterListsItsRowsAndAChangedFilterStoresTheChecksFirst) {
  const intptr_t result = Run(kNavboxesPage,
                              {[&](CSettingsSheet&) {
                                 EXPECT_EQ(WideToUtf8(GetWindowText(CTestDriver::ActiveDialog())),
                                           "Settings - Navboxes (Map 1)");
                                 EXPECT_EQ(Names(), "Distance to target (Dis)+ Altitude (Alt)+ Speed over ground (GS)- ");
                                 // A filter change ends its step; the refilled list is read in the
                                 // next one.
                                 CTestDriver::SelectItem(kFilter, 1);  // currently visible
                               },
                               [&](CSettingsSheet&) {
                                 EXPECT_EQ(Names(), "Distance to target (Dis)+ Altitude (Alt)+ ");
                                 // Row 1 is Alt in the filtered list. Its check box has to be
                                 // stored before the next filter discards the row.
                                 List().SetCheck(1, false);
                                 CTestDriver::SelectItem(kFilter, 3);  // altitude
                               },
                               [&](CSettingsSheet&) {
                                 EXPECT_FALSE(m_alt->visible) << "stored when the filter changed";
                                 EXPECT_EQ(Names(), "Altitude (Alt)- ");
                                 CTestDriver::SelectItem(kFilter, 5);  // speed
                               },
                               [&](CSettingsSheet&) {
                                 EXPECT_EQ(Names(), "Speed over ground (GS)- ");
                                 // Rows count within the filter, so the speed box is row 0 here
                                 // though it was row 2 in the full list. No filter change follows,
                                 // which leaves the storing to OK.
                                 List().SetCheck(0, true);
                                 CTestDriver::Check(kShow, false);
                                 CTestDriver::Check(kMove, false);
                                 CTestDriver::Command(IDOK);
                               }});
  EXPECT_EQ(result, IDOK);
  // The three boxes cover three ways: Dis was never touched, Alt was stored by the filter change
  // and GS by OK.
  EXPECT_TRUE(m_dis->visible);
  EXPECT_FALSE(m_alt->visible);
  EXPECT_TRUE(m_gs->visible);
  EXPECT_FALSE(m_page->showNavBoxes);
  EXPECT_FALSE(g_settings->system.allowSymDrag);
  EXPECT_EQ(g_settings->TakePendingChanges(), 0x800u);
}

TEST_F(NavboxesPageTest, ActionWantsOneRowAndAnUnknownActionIsNamedByItsNumber) {
  // A number with no action to its name, so the list can only show the number itself.
  m_gs->actionId = 123;
  Run(kNavboxesPage, {[&](CSettingsSheet&) {
                        EXPECT_EQ(WideToUtf8(List().GetItemText(2, 2)), "[Action 123]");
                        EXPECT_EQ(WideToUtf8(List().GetItemText(0, 2)), "<no action>");
                        Select({0});
                        EXPECT_TRUE(IsWindowEnabled(CTestDriver::Control(kAction)));
                        // Selecting several rows needs this box ticked; without it "select all"
                        // could not reach three.
                        CTestDriver::Check(kMultiple, true);
                        CTestDriver::Click(kSelectAll);
                        EXPECT_EQ(List().GetSelectedCount(), 3);
                        EXPECT_FALSE(IsWindowEnabled(CTestDriver::Control(kAction))) << "three rows";
                        // Back to one row while multiple selection stays on: the action button
                        // depends on the number of rows selected, not on the mode.
                        Select({1});
                        CTestDriver::Click(kAction);
                      },
                      [&](CSettingsSheet&) {
                        // The select action dialog on the commands: its first row.
                        CTestDriver::SelectItem(1061, 1);
                        CTestDriver::Click(IDOK);
                      },
                      [&](CSettingsSheet&) {
                        // Read while the sheet is still open, so the action reaches the navbox
                        // without the sheet's OK.
                        EXPECT_NE(m_alt->actionId, 0) << "written as the dialog ends";
                        EXPECT_NE(WideToUtf8(List().GetItemText(1, 2)), "<no action>");
                        CTestDriver::Command(IDCANCEL);
                      }});
}

// Two navboxes with 1 and 3 lines and different data colours: the dialog
// shows no line count and no data colour, and OK keeps each one's own; the
// size chosen goes to both.
TEST_F(NavboxesPageTest, PropertiesOfTwoNavboxesWriteOnlyWhatWasGiven) {
  // Different outlines, so the three-state check box has to show the undetermined state.
  m_dis->outline = 0;
  m_alt->outline = 1;
  Run(kNavboxesPage, {[&](CSettingsSheet&) {
                        CTestDriver::Check(kMultiple, true);
                        Select({0, 1});
                        CTestDriver::Click(kEdit);
                      },
                      [&](CSettingsSheet&) {
                        EXPECT_EQ(WideToUtf8(ActiveDialogName()), "nbproperties");
                        // The buttons for one to three lines have consecutive ids, 1222 to 1224;
                        // counts of 1 and 3 leave all of them clear.
                        for (int id = kOne; id <= kThree; ++id)
                          EXPECT_EQ(SendMessage(CTestDriver::Control(id), BM_GETCHECK, 0, 0), BST_UNCHECKED) << id;
                        EXPECT_EQ(SendMessage(CTestDriver::Control(kOutline), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
                        // FromHandlePermanent gives the dialog's own picker object or null, never
                        // a temporary wrapper. That matters because GetColour is called on the
                        // derived class.
                        auto* data = static_cast<CColourPicker*>(CWnd::FromHandlePermanent(CTestDriver::Control(kDataPicker)));
                        ASSERT_NE(data, nullptr);
                        // CLR_DEFAULT stands for "no common colour", which makes OK leave each
                        // navbox's data colour alone.
                        EXPECT_EQ(data->GetColour(), CLR_DEFAULT);
                        // The common background colour, drawn in its picker.
                        PaintAllNow();
                        RECT r{};
                        GetWindowRect(CTestDriver::Control(kBackgroundPicker), &r);
                        EXPECT_EQ(GetScreenSurface()->GetPixel((r.left + r.right) / 2, r.top + 3), RGB(255, 255, 0));
                        // The only property given a value here, so fontIdx is the only one
                        // expected to change, to 2 in both boxes.
                        CTestDriver::SelectItem(kSize, 2);  // huge
                        CTestDriver::Click(IDOK);
                      },
                      [&](CSettingsSheet&) {
                        EXPECT_EQ(WideToUtf8(List().GetItemText(0, 4)), "X");
                        // The list shows Alt's own three lines after the dialog closes, not a
                        // count shared with Dis.
                        EXPECT_EQ(WideToUtf8(List().GetItemText(1, 1)), "3");
                        CTestDriver::Command(IDOK);
                      }});
  EXPECT_EQ(m_dis->numLines, 1);
  EXPECT_EQ(m_alt->numLines, 3);
  EXPECT_EQ(m_dis->fontIdx, 2);
  EXPECT_EQ(m_alt->fontIdx, 2);
  EXPECT_EQ(m_gs->fontIdx, 0) << "not selected";
  EXPECT_EQ(m_dis->line1Color, RGB(0, 0, 255));
  EXPECT_EQ(m_alt->line1Color, RGB(0, 128, 0));
  EXPECT_EQ(m_dis->outline, 0);
  EXPECT_EQ(m_alt->outline, 1);
}

// "Value only" on a black data colour: one line, transparent, outlined, white
// background and frame.
TEST_F(NavboxesPageTest, ValueOnlyDerivesTheColoursFromTheDataColour) {
  // Alpha and line count start away from the values expected at the end (255 and 1), so the final
  // checks show that the button changed them.
  m_dis->line1Color = RGB(0, 0, 0);
  m_dis->alpha = 0;
  m_dis->numLines = 3;
  Run(kNavboxesPage, {[&](CSettingsSheet&) {
                        Select({0});
                        CTestDriver::Click(kEdit);
                      },
                      [&](CSettingsSheet&) {
                        EXPECT_EQ(SendMessage(CTestDriver::Control(kThree), BM_GETCHECK, 0, 0), BST_CHECKED);
                        CTestDriver::Click(kValueOnly);
                        PaintAllNow();
                        RECT r{};
                        GetWindowRect(CTestDriver::Control(kFramePicker), &r);
                        // The frame picker turns white as soon as the button is clicked, before OK
                        // writes anything to the navbox.
                        EXPECT_EQ(GetScreenSurface()->GetPixel((r.left + r.right) / 2, r.top + 3), RGB(255, 255, 255));
                        CTestDriver::Click(IDOK);
                      },
                      [&](CSettingsSheet&) { CTestDriver::Command(IDOK); }});
  // The texts follow the black data colour, while the background and the frame take white as its
  // contrast. An alpha of 255 is fully transparent.
  EXPECT_EQ(m_dis->numLines, 1);
  EXPECT_EQ(m_dis->alpha, 255);
  EXPECT_EQ(m_dis->outline, 1);
  EXPECT_EQ(m_dis->fillStyle.GetBrushColor(), RGB(255, 255, 255));
  EXPECT_EQ(m_dis->titleStyle.GetPenColor(), RGB(255, 255, 255));
  EXPECT_EQ(m_dis->titleTextColor, RGB(0, 0, 0));
  EXPECT_EQ(m_dis->line2Color, RGB(0, 0, 0));
}

}  // namespace
