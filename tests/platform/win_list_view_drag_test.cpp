/*
 * Drives a modal dialog holding a report list view through simulated input and checks the
 * notifications, geometry, column state and pixels that result. The fixture registers the dialog
 * template, then each of its tests queues a step on the test driver and calls DoModal, which runs
 * the step while the dialog is open; the step's closing click on OK is what lets DoModal return.
 * The dialog fills the list in OnInitDialog and appends chosen notifications to a vector that the
 * steps read and clear. One test stands apart and exercises a header control on a plain parent
 * window, without a dialog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/gfx/afx_image_list.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/control_classes.h"
#include "platform/ui/display/display_link.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/text_measure.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

constexpr int kWinListViewDragTestDialog = 710;
constexpr int kWinListViewDragTestList = 1010;

DialogTemplate ListTemplate() {
  DialogTemplate t;
  t.id = kWinListViewDragTestDialog;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 156;
  t.cy = 150;
  t.caption = L"Files";
  t.fontFace = L"Tahoma";
  t.items = {
      {kWinListViewDragTestList, L"SysListView32", L"", 4, 4, 148, 120, WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
      {IDOK, L"BUTTON", L"OK", 56, 130, 44, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
  };
  return t;
}

// Three 16x16 symbols on a magenta key: a red square, a blue disc, a green bar.
HBITMAP SymbolStrip() {
  // The strip is 48 x 16, so image n covers x from 16n to 16n + 15. Whatever is left in the
  // magenta of the first fill becomes transparent, because OnInitDialog passes the same colour to
  // images.Add as the mask; the two values must stay equal.
  HBITMAP strip = CreateCompatibleBitmap(nullptr, 48, 16);
  CSurface* s = GetBitmapSurface(strip);
  s->Fill(RECT{0, 0, 48, 16}, RGB(255, 0, 255));
  s->Fill(RECT{2, 2, 14, 14}, RGB(200, 0, 0));
  // The strict "< 36" gives a disc whose offsets run from -5 to 5: x = 3 to 13 in the cell, or 19
  // to 29 in the strip. At x = 8, y = 2 the sum is exactly 36, so that pixel stays magenta.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 36) s->SetPixel(16 + x, y, RGB(0, 0, 200));
  s->Fill(RECT{32 + 6, 1, 32 + 10, 15}, RGB(0, 150, 0));
  return strip;
}

// One recorded notification. For LVN_COLUMNCLICK the item field holds the column index, not a row,
// so read it together with code.
struct Notice {
  int code;
  int item;
  POINT action;
};

class CListDialog : public CDialog {
 public:
  CListDialog() : CDialog(kWinListViewDragTestDialog) {}
  std::vector<Notice> notices;
  CImageList images;
  CListCtrl list;

 protected:
  // Order matters here: the list must be subclassed before it is used through the member, and both
  // columns must exist before column 1 gets its texts. Several tests depend on these widths and
  // rows, and the recorded picture shows them, so changing them means changing those expectations
  // too.
  bool OnInitDialog() override {
    list.SubclassDlgItem(kWinListViewDragTestList, this);
    HBITMAP strip = SymbolStrip();
    images.Create(16, 16, ILC_COLOR | ILC_MASK, 3, 1);
    images.Add(CBitmap::FromHandle(strip), RGB(255, 0, 255));
    DeleteObject(strip);
    EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    list.InsertColumn(0, L"File", LVCFMT_LEFT, 130);
    list.InsertColumn(1, L"Kind", LVCFMT_LEFT, 60);
    // Images cycle 0, 1, 2, 0, 1, 2 over the six rows. In column 1 the odd rows get "IGC" with
    // image 2 and the even rows "Task" with -1. The strings are named locals because pszText needs
    // a writable buffer that lives through the call.
    for (int i = 0; i < 6; ++i) {
      LVITEM item;
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = i;
      std::wstring text = L"Flight " + std::to_wstring(i + 1);
      item.pszText = text.data();
      item.iImage = i % 3;
      list.InsertItem(&item);
      LVITEM sub;
      sub.mask = LVIF_TEXT | LVIF_IMAGE;
      sub.iItem = i;
      sub.iSubItem = 1;
      std::wstring kind = i % 2 ? L"IGC" : L"Task";
      sub.pszText = kind.data();
      sub.iImage = i % 2 ? 2 : -1;
      list.SetItem(&sub);
    }
    list.SetCheck(1);
    return CDialog::OnInitDialog();
  }
  // The header part is valid for any notification, so the cast is harmless until the code is
  // known; list view fields are read only after a match. The base class still gets the message,
  // recorded or not.
  bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (nm->hdr.code == LVN_BEGINDRAG || nm->hdr.code == NM_CLICK) notices.push_back({nm->hdr.code, nm->iItem, nm->ptAction});
    if (nm->hdr.code == LVN_COLUMNCLICK) notices.push_back({nm->hdr.code, nm->iSubItem, nm->ptAction});
    return CDialog::OnNotify(wParam, lParam, result);
  }
};

// Returns the centre of a row's label in screen coordinates, the form in which the tests pass
// points to DragAt. It uses the label part rather than the whole row, so the press lands clear of
// the check box and the icon.
POINT ItemCentre(int item) {
  HWND list = CTestDriver::Control(kWinListViewDragTestList);
  // LVM_GETITEMRECT takes the wanted part in the left field on entry and overwrites it with the
  // result.
  RECT r{LVIR_LABEL, 0, 0, 0};
  SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(list, &p);
  return p;
}

}  // namespace

class ListViewDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenConfig(ScreenConfig{240, 320, 96, 0});
    RegisterDialogTemplate(ListTemplate());
  }
  void TearDown() override { RemoveDialogTemplate(kWinListViewDragTestDialog); }
};

TEST_F(ListViewDragTest, MovingAPressedItemPastTheDragDistanceStartsADragInsteadOfAClick) {
  CListDialog dlg;
  CTestDriver driver;
  const int slop = GetSystemMetrics(SM_CXDRAG);
  // The step captures locals by reference and runs inside DoModal below, so the dialog and the
  // driver must outlive that call.
  driver.Then([&] {
    const POINT from = ItemCentre(2);
    // The move equals the slop exactly, which pins the boundary: that distance is still a click,
    // and a drag needs more.
    CTestDriver::DragAt(from, POINT{from.x, from.y + slop}, 2);  // within the distance: a click
    ASSERT_EQ(dlg.notices.size(), 1u);
    EXPECT_EQ(dlg.notices[0].code, NM_CLICK);
    EXPECT_EQ(dlg.notices[0].item, 2);
    // Emptied so that the next size check counts the second gesture alone.
    dlg.notices.clear();

    CTestDriver::DragAt(from, ItemCentre(4), 4);
    ASSERT_EQ(dlg.notices.size(), 1u) << "one LVN_BEGINDRAG and no click for the drag";
    EXPECT_EQ(dlg.notices[0].code, LVN_BEGINDRAG);
    EXPECT_EQ(dlg.notices[0].item, 2);
    POINT press = from;
    // The reported action point is in list client coordinates while the press was given in screen
    // coordinates, so one must be converted before they are compared.
    ScreenToClient(CTestDriver::Control(kWinListViewDragTestList), &press);
    EXPECT_EQ(dlg.notices[0].action, press) << "the drag starts where the item was pressed";
    EXPECT_EQ(GetCapture(), nullptr) << "the release ends the press";
    EXPECT_TRUE(dlg.list.GetItemState(2, LVIS_SELECTED)) << "the press selected the dragged item";
    CTestDriver::Click(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ListViewDragTest, ImagesCheckBoxesAndDropTargetLookAsRecorded) {
  CSurface* screen = GetScreenSurface();
  ASSERT_NE(screen, nullptr);
  // Blacks out the whole screen first, so that pixels outside the dialog do not depend on what an
  // earlier test left there.
  screen->Fill(RECT{0, 0, 240, 320}, RGB(0, 0, 0));
  const std::string shot = mvtest::MakeTempDir("win_list_images") + "/list.png";
  CListDialog dlg;
  CTestDriver driver;
  driver.Then([&] {
    CTestDriver::SelectItem(kWinListViewDragTestList, 0);
    // Together with the selection of row 0 and the check set on row 1 in OnInitDialog, this puts
    // three distinct row states into one picture.
    dlg.list.SetItemState(3, LVIS_DROPHILITED, LVIS_DROPHILITED);
    RECT label{LVIR_LABEL, 0, 0, 0}, icon{LVIR_ICON, 0, 0, 0};
    dlg.list.GetItemRect(0, &label, LVIR_LABEL);
    dlg.list.GetItemRect(0, &icon, LVIR_ICON);
    // 18 is the 16-pixel image plus a gap of 2. The check box lies outside this rectangle, and the
    // label starts right where it ends.
    EXPECT_EQ(icon.right - icon.left, 18) << "check box, then the 16-pixel image and its gap";
    EXPECT_EQ(label.left, icon.right);
    SetFocus(nullptr);
    // Pending paints must reach the screen surface before it is saved, including those caused by
    // dropping the focus.
    CTestDriver::PumpUntilIdle();
    ASSERT_EQ(SavePng(*GetScreenSurface(), shot), 0);
    CTestDriver::Click(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(mvtest::CompareWithGolden(shot, mvtest::FixturesDir() + "/win/list_images_240x320.png"), "");
}

TEST_F(ListViewDragTest, TheListsHeaderEditsItsColumnsAndShowsTheSortMark) {
  CListDialog dlg;
  CTestDriver driver;
  driver.Then([&] {
    CHeaderCtrl* header = dlg.list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header, dlg.list.GetHeaderCtrl()) << "one header per list";
    EXPECT_EQ(header->GetItemCount(), 2);
    HDITEM item;
    item.mask = HDI_FORMAT | HDI_WIDTH | HDI_LPARAM;
    item.fmt = HDF_STRING | HDF_SORTDOWN;
    item.cxy = 90;
    item.lParam = 77;
    ASSERT_TRUE(header->SetItem(1, &item));
    EXPECT_EQ(dlg.list.GetColumnWidth(1), 90) << "the list shows what the header changed";
    // A fresh structure, so the values checked below come from the control and not from what was
    // passed to SetItem.
    HDITEM read;
    read.mask = HDI_FORMAT | HDI_LPARAM | HDI_ORDER;
    ASSERT_TRUE(header->GetItem(1, &read));
    EXPECT_EQ(read.fmt & (HDF_SORTUP | HDF_SORTDOWN), HDF_SORTDOWN);
    EXPECT_EQ(read.lParam, 77);
    EXPECT_EQ(read.iOrder, 1);
    std::wstring text = L"Size";
    HDITEM added;
    added.mask = HDI_TEXT | HDI_WIDTH;
    added.pszText = text.data();
    added.cxy = 40;
    EXPECT_EQ(header->InsertItem(2, &added), 2);
    EXPECT_EQ(header->GetItemCount(), 3);
    EXPECT_EQ(dlg.list.GetColumnWidth(2), 40);
    // Three columns exist by now, so index 7 is out of range and the call has to report failure.
    EXPECT_FALSE(header->SetItem(7, &item));
    // The mark is drawn at the right end of the header cell.
    SetFocus(nullptr);
    dlg.list.SendMessage(WM_PAINT);
    RECT cell;
    ASSERT_TRUE(header->GetItemRect(1, &cell));
    // Column 1 begins where the 130-pixel column 0 ends.
    EXPECT_EQ(cell.left, 130);
    // With the new width of 90 the cell ends at 220, so the probe is at x = 130 + 90 - 9 = 211,
    // and y = 8 + 2 = 10 once the offset below is added. The point is mapped through the list
    // window, which works because the header sits at the list's client origin.
    POINT mark{cell.left + 90 - 9, 8};
    ClientToScreen(dlg.list.m_hWnd, &mark);
    CTestDriver::PumpUntilIdle();
    EXPECT_EQ(GetScreenSurface()->GetPixel(mark.x, mark.y + 2), GetSysColor(COLOR_BTNSHADOW));
    CTestDriver::Click(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Whether a column [x, x + 1) of the row shows a pixel of the text colour, list coordinates.
bool TextAt(HWND list, const RECT& row, int x) {
  for (int y = row.top; y < row.bottom; ++y) {
    POINT p{x, y};
    ClientToScreen(list, &p);
    // The match is exact, so a pixel blended with the background does not count as text.
    if (GetScreenSurface()->GetPixel(p.x, p.y) == GetSysColor(COLOR_WINDOWTEXT)) return true;
  }
  return false;
}

TEST_F(ListViewDragTest, ColumnsNarrowToStayClearOfTheScrollBar) {
  CListDialog dlg;
  CTestDriver driver;
  driver.Then([&] {
    // Raises the row count from 6 to 40, more than the list can show at once, which is what brings
    // up the vertical scroll bar.
    for (int i = 6; i < 40; ++i) dlg.list.InsertItem(i, L"Flight");
    RECT client;
    GetClientRect(dlg.list.m_hWnd, &client);
    // The columns fill the list exactly: they fit it only without the bar.
    LVCOLUMN right;
    right.mask = LVCF_FMT | LVCF_WIDTH;
    right.fmt = LVCFMT_RIGHT;
    right.cx = client.right - 130;
    ASSERT_TRUE(dlg.list.SendMessage(LVM_SETCOLUMN, 1, reinterpret_cast<LPARAM>(&right)));
    // A single digit is narrow enough to fall within the 15 columns scanned below if it is
    // right-aligned beside the bar.
    dlg.list.SetItemText(2, 1, L"7");
    SetFocus(nullptr);
    CTestDriver::PumpUntilIdle();
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(dlg.list.GetItemRect(2, &row, LVIR_BOUNDS));
    EXPECT_EQ(row.right, client.right - GetSystemMetrics(SM_CXVSCROLL) - 1) << "the scroll bar shows";
    bool value = false, label = false;
    for (int x = row.right - 15; x < row.right; ++x) value = value || TextAt(dlg.list.m_hWnd, row, x);
    for (int x = 0; x < 60; ++x) label = label || TextAt(dlg.list.m_hWnd, row, x);
    EXPECT_TRUE(value) << "the right-aligned value shows beside the bar, not under it";
    EXPECT_TRUE(label) << "the first column still shows";
    // Making room for the bar affects the layout only; the stored width stays at client.right -
    // 130.
    EXPECT_EQ(dlg.list.GetColumnWidth(1), right.cx) << "the column keeps the width it was given";
    CTestDriver::Click(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

// The dialog's font fits the usual row; a larger font set later makes every
// row as tall as its text, so the lines do not run into each other.
TEST_F(ListViewDragTest, ALargerFontMakesTallerRows) {
  CListDialog dlg;
  CTestDriver driver;
  // Declared outside the step because the list goes on using the font until the dialog closes; it
  // is deleted only after DoModal returns.
  HFONT large = nullptr;
  driver.Then([&] {
    RECT first{LVIR_BOUNDS, 0, 0, 0}, second{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(dlg.list.GetItemRect(0, &first, LVIR_BOUNDS));
    EXPECT_EQ(first.bottom - first.top, 17) << "the dialog's font keeps the usual row";
    LOGFONTW font{};
    GetObject(reinterpret_cast<HFONT>(dlg.list.SendMessage(WM_GETFONT, 0, 0)), sizeof(font), &font);
    // The rest of the description is copied from the dialog's own font. A negative lfHeight asks
    // for a character height of 30 pixels rather than a cell height.
    font.lfHeight = -30;
    large = CreateFontIndirect(&font);
    dlg.list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(large), TRUE);
    const int text = MeasureText(large, L"Hg").cy;
    // Guards the check on the row height: if the text fitted into 17 pixels, an unchanged row
    // would pass it.
    ASSERT_GT(text, 17);
    ASSERT_TRUE(dlg.list.GetItemRect(0, &first, LVIR_BOUNDS));
    ASSERT_TRUE(dlg.list.GetItemRect(1, &second, LVIR_BOUNDS));
    EXPECT_GE(first.bottom - first.top, text);
    EXPECT_EQ(second.top, first.bottom);
    CTestDriver::Click(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  DeleteObject(large);
}

TEST(HeaderControl, AHeaderOfItsOwnKeepsItsItemsInTheirOrder) {
  // No dialog is involved here, so the test registers the control classes itself before creating a
  // window.
  RegisterControlClasses();
  HWND parent = CreateWindowEx(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0);
  CHeaderCtrl header;
  ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 20}, CWnd::FromHandle(parent), 5));
  for (const wchar_t* name : {L"Name", L"Lin"}) {
    std::wstring text = name;
    HDITEM item;
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = text.data();
    item.cxy = 60;
    header.InsertItem(header.GetItemCount(), &item);
  }
  // The array maps position to item index: item 1 is shown first and item 0 second. Both are 60
  // wide, so item 0 starts at x = 60.
  int order[2] = {1, 0};
  EXPECT_TRUE(header.SetOrderArray(2, order));
  RECT r;
  ASSERT_TRUE(header.GetItemRect(0, &r));
  EXPECT_EQ(r.left, 60) << "shown second";
  wchar_t buffer[16] = {};
  HDITEM read;
  read.mask = HDI_TEXT;
  read.pszText = buffer;
  read.cchTextMax = 16;
  // Index 1 still yields "Lin" although it is now shown first, since reordering changes positions
  // and not indexes.
  ASSERT_TRUE(header.GetItem(1, &read));
  EXPECT_STREQ(buffer, L"Lin");
  EXPECT_TRUE(header.DeleteItem(0));
  EXPECT_EQ(header.GetItemCount(), 1);
  // Destroying the parent takes the child header window with it.
  DestroyWindow(parent);
}

TEST_F(ListViewDragTest, HeaderTapsClickColumnsAndHeaderDragsMoveThem) {
  CListDialog dlg;
  CTestDriver driver;
  driver.Then([&] {
    HWND list = CTestDriver::Control(kWinListViewDragTestList);
    // y = 5 in list client coordinates falls on the header. With the initial widths x = 20 hits
    // column 0 (0 to 129) and x = 150 hits column 1 (130 to 189).
    auto headerPoint = [list](int x) {
      POINT p{x, 5};
      ClientToScreen(list, &p);
      return p;
    };
    CTestDriver::TapAt(headerPoint(150));
    ASSERT_EQ(dlg.notices.size(), 1u);
    EXPECT_EQ(dlg.notices[0].code, LVN_COLUMNCLICK);
    EXPECT_EQ(dlg.notices[0].item, 1);
    dlg.notices.clear();
    // Without LVS_EX_HEADERDRAGDROP a drag is only a click.
    dlg.list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    CTestDriver::DragAt(headerPoint(20), headerPoint(150), 4);
    int order[2] = {};
    ASSERT_TRUE(dlg.list.GetColumnOrderArray(order, 2));
    EXPECT_EQ(order[0], 0);
    ASSERT_EQ(dlg.notices.size(), 1u);
    EXPECT_EQ(dlg.notices[0].code, LVN_COLUMNCLICK);
    dlg.notices.clear();
    dlg.list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
    CTestDriver::DragAt(headerPoint(20), headerPoint(150), 4);
    ASSERT_TRUE(dlg.list.GetColumnOrderArray(order, 2));
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    EXPECT_TRUE(dlg.notices.empty()) << "a moved column is not clicked";
    CTestDriver::TapAt(headerPoint(20));
    ASSERT_EQ(dlg.notices.size(), 1u);
    // After the move, column 1 covers x = 0 to 59, so the same point at x = 20 now reports index 1
    // instead of 0.
    EXPECT_EQ(dlg.notices[0].item, 1) << "the column shown first now";
    CTestDriver::Click(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}
