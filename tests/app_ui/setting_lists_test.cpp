/*
 * Checks the settings dialogs' list controls by driving them with injected stylus input inside
 * real modal dialogs. A test queues a lambda with the driver and then calls DoModal, which blocks
 * while the lambda presses, drags and reads the lists, and which returns once the lambda sends
 * IDOK or IDCANCEL. The fixture fills the shared settings with a known menu before a test and
 * afterwards withdraws the dialog template and the current page. Results that must outlast the
 * dialog are copied into locals or read back from the settings after DoModal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/commands/CommandTable.h"
#include "app/ui/dialogs/VtxPropSheet.h"
#include "app/ui/commands/MenuIcons.h"
#include "app/ui/commands/MenuItemTable.h"
#include "app/ui/lists/ActionListCtrl.h"
#include "app/ui/lists/MenuItemListCtrl.h"
#include "app/ui/lists/ScreenItemListCtrl.h"
#include "app/ui/lists/VtxListCtrl.h"
#include "app/ui/shell/ShellUtils.h"
#include "config/items/NavBox.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/image_list.h"
#include "platform/ui/window/input.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "tests/app_ui/support/ui_screen.h"

using namespace plat;

namespace {

constexpr int kSettingListsTestTemplate = 170;
constexpr int kMulti = 1701;
constexpr int kMenu = 1702;
constexpr int kBoxes = 1703;
constexpr int kSettingListsTestActions = 1704;

// A list base that remembers what was moved where.
class CMovingList : public CVtxListCtrl {
 public:
  std::vector<std::pair<int, int>> moves;

 protected:
  void OnItemMoved(int from, int to) override { moves.emplace_back(from, to); }
};

// Holds the four lists as members, so a queued lambda can reach them directly while the modal loop
// runs. The same dialog serves the tests that need only one of the lists.
class CListsDlg : public CDialog {
 public:
  CListsDlg() : CDialog(kSettingListsTestTemplate) {}
  CMovingList multi;
  CMenuItemListCtrl menu;
  CScreenItemListCtrl boxes;
  CActionListCtrl actions;
  // Copies of the click notices sent by the multi-selection list alone. They are kept by value
  // because the structure behind a notice belongs to the sender and is valid only while the notice
  // is handled.
  std::vector<NMLISTVIEW> clicks;

 protected:
  bool OnInitDialog() override {
    multi.SubclassDlgItem(kMulti, this);
    multi.InsertColumn(0, L"Point", LVCFMT_LEFT, 100);
    // Thirty rows are more than the control shows at once, which gives the scrolling part of the
    // selection test somewhere to go.
    for (int i = 0; i < 30; ++i) multi.InsertItem(i, L"Point " + std::to_wstring(i));
    menu.SubclassDlgItem(kMenu, this);
    boxes.SubclassDlgItem(kBoxes, this);
    // The mode is set before the control is attached, so the list already holds menu items, with
    // the default row on top, when the dialog opens. Changing the mode later is followed by an
    // explicit Fill.
    actions.SetMode(CActionListCtrl::kMenuItems, true);
    actions.SubclassDlgItem(kSettingListsTestActions, this);
    return CDialog::OnInitDialog();
  }
  bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // An NMLISTVIEW begins with its NMHDR, so the same lParam can be read as either. The code and
    // the id are checked first because other notices carry other structures behind that header.
    if (header->code == static_cast<UINT>(NM_CLICK) && header->idFrom == kMulti) clicks.push_back(*reinterpret_cast<NMLISTVIEW*>(lParam));
    return CDialog::OnNotify(wParam, lParam, result);
  }
};

class SettingListsTest : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    // The styles the four lists share. LVS_SINGLESEL is added to three of them below and left out
    // for kMulti, which is what lets that list hold a range.
    const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
    RegisterDialogTemplate(mvtest::UiTemplate(kSettingListsTestTemplate, WS_POPUP, L"", 156, 200, {{kMulti, L"SysListView32", L"", 2, 2, 74, 90, list, 0},
               {kMenu, L"SysListView32", L"", 80, 2, 74, 90, list | LVS_SINGLESEL, 0},
               {kBoxes, L"SysListView32", L"", 2, 96, 152, 60, list | LVS_SINGLESEL, 0},
               {kSettingListsTestActions, L"SysListView32", L"", 2, 160, 152, 38, list | LVS_SINGLESEL, 0}}));
    // Settings, Goto, a key the table lacks, Exit.
    g_settings->system.menu.clear();
    // Goes through the settings, so the lists find these ids when the dialog opens. 12345 stays in
    // the settings as it is, although the menu list reports that row as key 0.
    for (uint32_t key : {29001u, 29026u, 12345u, 29029u}) g_settings->AddMenuId(key);
  }
  void TearDown() override {
    RemoveDialogTemplate(kSettingListsTestTemplate);
    // Takes back the page the navbox test sets, so the next test doesn't start with a page chosen
    // by this one.
    SetCurrentSettingsPage(nullptr, -1);
    UiScreenTest::TearDown();
  }
  // The centre of an item, in screen coordinates.
  static POINT ItemPoint(CListCtrl& list, int item) {
    // The item rectangle is in client coordinates, while the stylus is injected in screen
    // coordinates, hence the conversion. The point is only good for the current scroll position:
    // ask again after scrolling, and only for a row that is in view.
    RECT r;
    list.GetItemRect(item, &r, LVIR_LABEL);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    list.ClientToScreen(&p);
    return p;
  }
  static void Stylus(StylusAction action, POINT at) {
    // Pumping until idle lets the window handle the input before the caller checks anything. Code
    // that needs two actions handled in one go calls InjectStylus for the first and this helper
    // for the second.
    InjectStylus(action, at);
    CTestDriver::PumpUntilIdle();
  }
  // Returns the selected rows in ascending order, so a test can compare them with a plain list
  // whatever order they were selected in.
  static std::vector<int> Selected(CListCtrl& list) {
    std::vector<int> out;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      if (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) out.push_back(i);
    }
    return out;
  }
};

TEST_F(SettingListsTest, AMultiSelectionListSelectsTheRangeTheStylusCoversOrTogglesTaps) {
  CListsDlg dlg;
  CTestDriver driver;
  driver.Then([&] {
    CMovingList& list = dlg.multi;
    // Row 2 becomes the anchor, and the selection is the span between it and the row under the
    // stylus. Moving to 5 gives 2 to 5; moving back to 1 gives 1 to 2, so rows 3 to 5 must be
    // unselected again.
    Stylus(StylusAction::kDown, ItemPoint(list, 2));
    Stylus(StylusAction::kMove, ItemPoint(list, 5));
    EXPECT_EQ(Selected(list), (std::vector<int>{2, 3, 4, 5}));
    Stylus(StylusAction::kMove, ItemPoint(list, 1));
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2})) << "the range follows the stylus back over the anchor";
    Stylus(StylusAction::kUp, ItemPoint(list, 1));
    EXPECT_EQ(list.GetRangeLow(), 1);
    EXPECT_EQ(list.GetRangeHigh(), 2);
    EXPECT_EQ(GetCapture(), nullptr);
    // The whole stroke yields one click notice, and it names row 2, where the stylus went down,
    // not row 1, where it was lifted.
    ASSERT_EQ(dlg.clicks.size(), 1u);
    EXPECT_EQ(dlg.clicks[0].iItem, 2);
    EXPECT_EQ(dlg.clicks[0].uNewState, LVIS_SELECTED);
    // Leaving the list at its bottom scrolls it on.
    const int top = list.GetTopIndex();
    RECT r;
    list.GetWindowRect(&r);
    Stylus(StylusAction::kDown, ItemPoint(list, top + 1));
    // Both points lie 20 pixels below the window, so the list sees these moves only because it
    // holds the capture since the press.
    Stylus(StylusAction::kMove, POINT{r.left + 10, r.bottom + 20});
    Stylus(StylusAction::kMove, POINT{r.left + 20, r.bottom + 20});
    Stylus(StylusAction::kUp, POINT{r.left + 20, r.bottom + 20});
    EXPECT_GT(list.GetTopIndex(), top);
    // The anchor is top + 1, and the rows that scroll into view join the range, so it has to grow
    // past two.
    EXPECT_GT(Selected(list).size(), 2u);
    // Toggle on tap: each tap inverts one item and leaves the others.
    list.SelectAll(false);
    // Starts from an empty selection and an empty click record, so the three taps below are clicks
    // 0 to 2 and their effect can be read off directly.
    list.SetToggleOnTap(true);
    dlg.clicks.clear();
    // The list was scrolled down above. Rows 3 and 6 must be back in view before ItemPoint can
    // give a point that hits them.
    list.EnsureVisible(0);
    for (int item : {3, 6, 3}) {
      Stylus(StylusAction::kDown, ItemPoint(list, item));
      Stylus(StylusAction::kUp, ItemPoint(list, item));
    }
    // Tap by tap the selection is {3}, then {3, 6}, then {6}.
    EXPECT_EQ(Selected(list), std::vector<int>{6});
    ASSERT_EQ(dlg.clicks.size(), 3u);
    EXPECT_EQ(dlg.clicks[2].uNewState, 0u) << "the third tap unselected 3";
    EXPECT_EQ(dlg.clicks[2].uOldState, LVIS_SELECTED);
    // The return value matches the number of rows, all thirty of them.
    EXPECT_EQ(list.SelectAll(true), 30);
    CTestDriver::Command(IDOK);
  });
  dlg.DoModal();
}

TEST_F(SettingListsTest, TheMenuListMovesItemsByDragAndDropAndSavesOnlyWithSettingsAndExit) {
  CListsDlg dlg;
  CTestDriver driver;
  std::vector<uint32_t> afterDrop;
  driver.Then([&] {
    CMenuItemListCtrl& menu = dlg.menu;
    ASSERT_EQ(menu.GetItemCount(), 4);
    EXPECT_EQ(menu.GetItemText(1, 0), L"Goto");
    EXPECT_EQ(menu.GetItemText(2, 0), L"<no action>") << "a key the table lacks";
    EXPECT_EQ(menu.Keys(), (std::vector<uint32_t>{29001, 29026, 0, 29029}));
    // The list starts a drag on its own notice; the stylus lifts over the last item.
    Stylus(StylusAction::kDown, ItemPoint(menu, 0));
    // Builds the notice a list view sends its parent and sends it to the dialog, so the path from
    // the dialog back to the list is tested too. The stylus is already down on row 0, as it would
    // be in a real drag.
    NMLISTVIEW begin;
    begin.hdr.hwndFrom = menu.m_hWnd;
    begin.hdr.idFrom = kMenu;
    begin.hdr.code = static_cast<UINT>(LVN_BEGINDRAG);
    begin.iItem = 0;
    dlg.SendMessage(WM_NOTIFY, kMenu, reinterpret_cast<LPARAM>(&begin));
    EXPECT_EQ(menu.GetDraggedItem(), 0);
    Stylus(StylusAction::kMove, ItemPoint(menu, 3));
    // While the drag lasts, the row under the stylus is both the drop target and the highlighted
    // row. Lifting must clear the highlight.
    EXPECT_EQ(menu.GetDropTarget(), 3);
    EXPECT_TRUE(menu.GetItemState(3, LVIS_DROPHILITED));
    Stylus(StylusAction::kUp, ItemPoint(menu, 3));
    // Copied now because the steps below change the list again; it is compared after the dialog
    // has closed. Row 0 dropped on row 3 turns 29001, 29026, 0, 29029 into 29026, 0, 29029, 29001.
    afterDrop = menu.Keys();
    EXPECT_FALSE(menu.GetItemState(3, LVIS_DROPHILITED));
    // Up, Down, Insert and Delete act on the marked row.
    menu.SetSelectionMark(3);
    // The mark travels with the moved row: 29001 goes from row 3 to 2, then back to 3, and the
    // second move down changes nothing.
    menu.MoveMarkedUp();
    EXPECT_EQ(menu.GetSelectionMark(), 2);
    menu.MoveMarkedDown();
    menu.MoveMarkedDown();
    EXPECT_EQ(menu.GetSelectionMark(), 3) << "nothing below the last row";
    // The empty row goes in at the mark, so row 3 now holds 0 and the list has five rows. The two
    // deletions below remove that row and 29001, which leaves 29026, 0, 29029.
    menu.InsertEmpty();
    EXPECT_EQ(menu.GetItemCount(), 5);
    EXPECT_EQ(menu.GetItemData(3), 0u);
    menu.DeleteMarked();
    menu.SetSelectionMark(3);
    menu.DeleteMarked();
    EXPECT_EQ(menu.Keys(), (std::vector<uint32_t>{29026, 0, 29029}));
    // 29001 is no longer in the list, so saving fails and the settings keep their four ids,
    // including 12345.
    EXPECT_FALSE(menu.SaveMenu()) << "without Settings the menu is refused";
    EXPECT_EQ(g_settings->GetMenuIds(), (std::vector<uint32_t>{29001, 29026, 12345, 29029}));
    menu.SetSelectionMark(0);
    menu.InsertEmpty();
    menu.DeleteMarked();
    CTestDriver::Command(IDOK);
  });
  dlg.DoModal();
  EXPECT_EQ(afterDrop, (std::vector<uint32_t>{29026, 0, 29029, 29001})) << "Settings dropped on the last row";
}

TEST_F(SettingListsTest, DroppingAnItemOnItselfMovesNothing) {
  CListsDlg dlg;
  CTestDriver driver;
  driver.Then([&] {
    CMenuItemListCtrl& menu = dlg.menu;
    Stylus(StylusAction::kDown, ItemPoint(menu, 1));
    // Starts the drag by a direct call instead of a notice. Source and target are both row 1, so
    // the order must come out unchanged.
    menu.BeginDrag(1);
    Stylus(StylusAction::kMove, ItemPoint(menu, 1));
    Stylus(StylusAction::kUp, ItemPoint(menu, 1));
    EXPECT_EQ(menu.Keys(), (std::vector<uint32_t>{29001, 29026, 0, 29029}));
    // Row 2 is the one with key 0. With it gone, 29001 and 29029 are still present, so the save
    // succeeds and writes the three remaining ids.
    menu.SetSelectionMark(2);
    menu.DeleteMarked();
    EXPECT_TRUE(menu.SaveMenu());
    CTestDriver::Command(IDOK);
  });
  dlg.DoModal();
  EXPECT_EQ(g_settings->GetMenuIds(), (std::vector<uint32_t>{29001, 29026, 29029}));
}

TEST_F(SettingListsTest, MenuItemsShowThePicturesTheProgramHas) {
  MaskedImage picture;
  picture.width = picture.height = 32;
  picture.colors.assign(32 * 32, RGB(0, 0, 200));
  picture.opaque.assign(32 * 32, 1);
  for (int key : {29001, 29029}) RegisterImageResource(key, picture);
  // The pictures have to be registered before this call, and the icons loaded before the dialog
  // fills its lists. Only two keys have pictures, so 29001 gets index 0, 29029 gets 1, and 29026
  // gets -1.
  LoadMenuIcons();
  EXPECT_EQ(ImageList_GetImageCount(GetMenuIconList()), 2);
  EXPECT_EQ(MenuIconOf(29029), 1);
  EXPECT_EQ(MenuIconOf(29026), -1);
  CListsDlg dlg;
  std::vector<int> images;
  CTestDriver driver;
  driver.Then([&] {
    for (int i = 0; i < dlg.menu.GetItemCount(); ++i) {
      LVITEM item;
      item.mask = LVIF_IMAGE;
      item.iItem = i;
      dlg.menu.GetItem(&item);
      images.push_back(item.iImage);
    }
    CTestDriver::Command(IDOK);
  });
  dlg.DoModal();
  // Called only after the dialog has closed, since its menu list shows images from the icon list
  // that this releases.
  FreeMenuIconIndex();
  for (int key : {29001, 29029}) RemoveImageResource(key);
  EXPECT_EQ(images, (std::vector<int>{0, -1, -1, 1}));
  EXPECT_EQ(GetMenuIconList(), nullptr);
}

TEST_F(SettingListsTest, TheActionListOffersTheDefaultAndNoActionFirst) {
  CListsDlg dlg;
  CTestDriver driver;
  driver.Then([&] {
    CActionListCtrl& actions = dlg.actions;
    // Two fixed rows come before the table: the default with data 0, then the no-action row with
    // its own command value. Table entry n is therefore on row n + 2.
    ASSERT_EQ(actions.GetItemCount(), 2 + static_cast<int>(MenuItemTable().size()));
    EXPECT_EQ(actions.GetItemText(0, 0), L"<system default>");
    EXPECT_EQ(actions.GetItemData(0), 0u);
    EXPECT_EQ(actions.GetItemData(1), static_cast<uintptr_t>(kNoActionCommand));
    EXPECT_EQ(actions.GetItemText(2 + 8, 0), L"Mc & Alt.") << "doubled ampersands shown once";
    // Passing false drops the default row, so the no-action row moves up to 0 and the first
    // command is on row 1.
    actions.SetMode(CActionListCtrl::kCommands, false);
    actions.Fill();
    EXPECT_EQ(actions.GetItemText(0, 0), L"<no action>");
    EXPECT_EQ(actions.GetItemData(1), 30300u);
    CTestDriver::Command(IDOK);
  });
  dlg.DoModal();
}

TEST_F(SettingListsTest, TheNavboxListShowsThePageTheSheetEditsAndAppliesItsChecks) {
  CMapPage* page = nullptr;
  ASSERT_TRUE(g_settings->GetCurrentPage(page));
  // Collected in the order of page->items, which is also the order the list is expected to show,
  // so boxes[i] and row i are the same navbox while no filter applies.
  std::vector<CNavBox*> boxes;
  for (CMapSym* item : page->items) {
    if (auto* box = dynamic_cast<CNavBox*>(item)) boxes.push_back(box);
  }
  ASSERT_GE(boxes.size(), 3u);
  boxes[0]->visible = 0;
  boxes[1]->visible = 1;
  // Has to happen before the dialog opens, because the list fills itself from the current settings
  // page.
  SetCurrentSettingsPage(page, 0);
  std::vector<int32_t> fronted;
  CScreenItemListCtrl::SetMoveToFront([&](int32_t position) { fronted.push_back(position); });
  CListsDlg dlg;
  CTestDriver driver;
  driver.Then([&] {
    CScreenItemListCtrl& list = dlg.boxes;
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(boxes.size()));
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(1));
    const int visible = static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](CNavBox* b) { return b->visible; }));
    list.SetGroupFilter(kVisibleNavBoxes);
    EXPECT_EQ(list.GetItemCount(), visible);
    // Under the visible filter, boxes[0] isn't listed and row numbers no longer match boxes. Going
    // back to all of them makes rows 0 and 1 mean boxes[0] and boxes[1] again.
    list.SetGroupFilter(kAllNavBoxes);
    list.SetCheck(0, true);
    list.SetCheck(1, false);
    // Ticking changes only the list; this call carries the ticks over to the navboxes and reports
    // the ones to bring forward.
    list.ApplyChecks();
    CTestDriver::Command(IDOK);
  });
  dlg.DoModal();
  // The callback holds a reference to the local vector, so it is removed before that vector goes
  // out of scope.
  CScreenItemListCtrl::SetMoveToFront(nullptr);
  EXPECT_EQ(boxes[0]->visible, 1);
  EXPECT_EQ(boxes[1]->visible, 0);
  ASSERT_EQ(fronted.size(), 1u) << "only the navbox shown again comes to the front";
  const auto index = static_cast<uint16_t>(std::find(page->items.begin(), page->items.end(), boxes[0]) - page->items.begin());
  // The callback receives a position in page->order, not an item index. The entry at that position
  // holds the index into page->items, and that must be the index of boxes[0].
  EXPECT_EQ(page->order[static_cast<size_t>(fronted[0])], index);
}

// The navboxes page of the settings sheet, and a page after it.
constexpr int kBoxesPage = 171;
constexpr int kNextPage = 172;

// Serves for both pages of the sheet, with the id choosing the template.
class CBoxesPage : public CVtxPropPage {
 public:
  explicit CBoxesPage(int id) { SetTemplate(id, id, id); }
  CScreenItemListCtrl boxes;
  bool OnInitDialogBody() override {
    CVtxPropPage::OnInitDialogBody();
    // The second page's template has no list, so there the lookup finds nothing and the member
    // stays unattached.
    if (GetDlgItem(kBoxes)) boxes.SubclassDlgItem(kBoxes, this);
    return true;
  }
};

TEST_F(SettingListsTest, AStrokeThatStartsOnACheckBoxTurnsThePageAndLeavesTheBox) {
  struct Case {
    int width, height, dpi;
    const char* picture;
  };
  RegisterDialogTemplate(mvtest::UiTemplate(kBoxesPage, WS_CHILD, L"Nav boxes", 156, 140,
                                            {{kBoxes, L"SysListView32", L"", 2, 2, 152, 120,
                                              WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0}}));
  RegisterDialogTemplate(mvtest::UiTemplate(kNextPage, WS_CHILD, L"Symbols", 156, 140));
  for (const Case c : {Case{240, 320, 96, "navbox_list_240x320"}, Case{800, 480, 192, "navbox_list_800x480"}}) {
    // The screen is set before the pages and the sheet are built, so each round lays them out for
    // its own size and dpi.
    UseScreen(c.width, c.height, c.dpi);
    CBoxesPage boxesPage(kBoxesPage);
    CBoxesPage next(kNextPage);
    CVtxPropSheet sheet(L"Settings", nullptr, 0);
    sheet.AddPage(&boxesPage);
    sheet.AddPage(&next);
    std::string picture;
    bool before = false;
    CTestDriver driver;
    driver.Then([&] {
      CScreenItemListCtrl& list = boxesPage.boxes;
      if (list.GetItemCount() < 3) {
        ADD_FAILURE() << "navboxes listed: " << list.GetItemCount();
        // Closes the sheet before leaving, because the commands that end it further down would not
        // be reached.
        CTestDriver::Command(IDCANCEL);
        return;
      }
      // Taken before the first stroke, while the boxes and the page are still as the sheet opened
      // them.
      picture = Picture(c.picture);
      before = list.GetCheck(0);
      RECT box;
      list.GetItemRect(0, &box, LVIR_BOUNDS);
      RECT client;
      list.GetClientRect(&client);
      // LVIR_BOUNDS covers the whole row, check box included, so 4 pixels in from its left edge
      // lands on the box. The other end has the same y, which makes the stroke purely horizontal.
      POINT from{box.left + 4, (box.top + box.bottom) / 2};
      POINT to{client.right - 4, from.y};
      list.ClientToScreen(&from);
      list.ClientToScreen(&to);
      // Move and release together: a held stylus would keep the list scrolling.
      Stylus(StylusAction::kDown, from);
      EXPECT_NE(list.GetCheck(0), before) << "the press alone toggles the box";
      InjectStylus(StylusAction::kMove, to);
      Stylus(StylusAction::kUp, to);
      EXPECT_EQ(list.GetCheck(0), before) << "the stroke left the check box as it was";
      EXPECT_EQ(sheet.GetActiveIndex(), 0) << "left to right on the first page: no page before it";
      // Right to left turns to the next page.
      Stylus(StylusAction::kDown, to);
      // This stroke starts at the right edge, away from the check box, so the box must not change
      // even for a moment on the way to page 1.
      InjectStylus(StylusAction::kMove, from);
      Stylus(StylusAction::kUp, from);
      EXPECT_EQ(list.GetCheck(0), before);
      EXPECT_EQ(sheet.GetActiveIndex(), 1);
      CTestDriver::Command(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(picture, "");
  }
  RemoveDialogTemplate(kBoxesPage);
  RemoveDialogTemplate(kNextPage);
}

}  // namespace
