/*
 * Runs property sheets and menus through their modal loops and checks what they return and store.
 * A CTestDriver is given its steps before DoModal or TrackPopupMenu is called, and those steps
 * then act as the user while the call is blocking. The sheet tests use two small pages that copy
 * their value in OnOK, which shows whether a page was applied. The menu tests register one
 * resource and read it back, choose from it by command id, or tap a row.
 */
#include <gtest/gtest.h>

#include "platform/ui/menu/cmenu.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/property_sheet.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"

using namespace plat;

namespace {

constexpr int kPageA = 600;
constexpr int kPageB = 601;
constexpr int kEditA = 1101;
constexpr int kCheckB = 1102;

DialogTemplate PageTemplate(int id, const wchar_t* caption, DialogItemTemplate item) {
  DialogTemplate t;
  t.id = id;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 150;
  t.cy = 120;
  t.caption = caption;
  t.items = {item};
  return t;
}

class CPageA : public CPropertyPage {
 public:
  CPageA() : CPropertyPage(kPageA) {}
  int m_value = 5;
  // Counts how often the page is shown, the return from another page included.
  int m_activations = 0;
  int m_stored = 0;
  bool OnSetActive() override {
    ++m_activations;
    return true;
  }
  // Separate from m_value, so a test can tell an applied page from one that merely exchanged its
  // data.
  void OnOK() override { m_stored = m_value; }

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kEditA, m_value); }
};

class CPageB : public CPropertyPage {
 public:
  CPageB() : CPropertyPage(kPageB) {}
  int m_flag = 0;
  // -1 means OnOK has not run; 0 would be a valid stored value for an unchecked box.
  int m_stored = -1;
  void OnOK() override { m_stored = m_flag; }

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, kCheckB, m_flag); }
};

class WinSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenConfig(ScreenConfig{240, 320, 96, 26});
    RegisterDialogTemplate(PageTemplate(kPageA, L"Map", {kEditA, L"EDIT", L"", 4, 4, 60, 12, WS_VISIBLE | WS_TABSTOP, 0}));
    RegisterDialogTemplate(PageTemplate(kPageB, L"Units", {kCheckB, L"BUTTON", L"Metric", 4, 4, 60, 10, WS_VISIBLE | BS_AUTOCHECKBOX, 0}));
  }
  void TearDown() override {
    RemoveDialogTemplate(kPageA);
    RemoveDialogTemplate(kPageB);
  }
};

TEST_F(WinSheetTest, SwitchesPagesLazilyAndAppliesEveryCreatedPageOnOk) {
  CPageA a;
  CPageB b;
  CPropertySheet sheet(L"Settings");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  CTestDriver driver;
  driver
      .Then([&] {
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(b.m_hWnd, nullptr);  // not shown yet, not created
        EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 2);
        CTestDriver::SetText(kEditA, L"17");
        // Leaving the page reads the edit into m_value, so 17 survives the switch.
        EXPECT_TRUE(CTestDriver::SelectItem(AFX_IDC_TAB_CONTROL, 1));
      })
      .Then([&] {
        EXPECT_EQ(sheet.GetActivePage(), &b);
        EXPECT_FALSE(a.IsWindowVisible());
        EXPECT_TRUE(CTestDriver::Check(kCheckB, true));
        // Going back first means OK is given while page B is hidden, yet its value must still be
        // stored.
        EXPECT_TRUE(sheet.SetActivePage(0));
        // Once when the sheet opened and once on the return.
        EXPECT_EQ(a.m_activations, 2);
        CTestDriver::Command(IDOK);
      });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(a.m_stored, 17);
  EXPECT_EQ(b.m_stored, 1);
}

TEST_F(WinSheetTest, ARefusedPageKeepsItsPlaceAndCancelStoresNothing) {
  CPageA a;
  CPageB b;
  CPropertySheet sheet(L"Settings");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  CTestDriver driver;
  // Not a number, so the exchange into the int member fails and the page may not be left.
  driver.Then([] { CTestDriver::SetText(kEditA, L"x"); })
      .Then([] { CTestDriver::SelectItem(AFX_IDC_TAB_CONTROL, 1); })  // refused: shows a message
      .Then([] { CTestDriver::Click(IDOK); })                       // the message box
      .Then([&] {
        // The page and the tab strip are checked apart, because a refused switch must also put the
        // tab selection back.
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 0);
        CTestDriver::Command(IDCANCEL);
      });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(a.m_stored, 0);
  EXPECT_EQ(b.m_stored, -1);
}

constexpr int kStyleMenu = 276;

class WinMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenConfig(ScreenConfig{240, 320, 96, 26});
    // One top-level entry with four rows below it: a plain, a checked, a separator and a greyed
    // one.
    RegisterMenuResource(kStyleMenu, {{L"&Style",
                                       0,
                                       MF_POPUP,
                                       {{L"Solid", 101, 0, {}},
                                        {L"Dashed", 102, MF_CHECKED, {}},
                                        {L"", 0, MF_SEPARATOR, {}},
                                        {L"Dotted", 103, MF_GRAYED, {}}}}});
  }
  void TearDown() override { RemoveMenuResource(kStyleMenu); }
};

TEST_F(WinMenuTest, ResourceItemsAndStatesReadBack) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kStyleMenu));
  ASSERT_EQ(menu.GetMenuItemCount(), 1);
  // An entry that opens a sub-menu has no command id and reports -1 as an unsigned value.
  EXPECT_EQ(menu.GetMenuItemID(0), 0xFFFFFFFFu);
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemCount(), 4);
  EXPECT_EQ(popup->GetMenuItemID(1), 102u);
  std::wstring text;
  menu.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, L"&Style");
  // The return value is the state before the call, so an item that was unchecked gives
  // MF_UNCHECKED even though it is now checked.
  EXPECT_EQ(menu.CheckMenuItem(101, MF_CHECKED), MF_UNCHECKED);  // found inside the sub-menu
  EXPECT_EQ(popup->GetMenuState(101, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  // An unknown id gives -1, which keeps it distinct from MF_UNCHECKED, which is 0.
  EXPECT_EQ(menu.CheckMenuItem(999, MF_CHECKED), 0xFFFFFFFFu);
  EXPECT_FALSE(CMenu().LoadMenu(9999));
}

TEST_F(WinMenuTest, TrackedPopupReturnsTheChosenCommand) {
  CMenu menu;
  menu.LoadMenu(kStyleMenu);
  struct Case {
    UINT choose;  // 0: dismiss
    UINT expected;
  };
  // 102 can be chosen and comes back as the result. 103 is greyed, so choosing it fails and the
  // menu is cancelled, giving 0. The last case cancels at once.
  for (const Case c : {Case{102, 102}, Case{103, 0}, Case{0, 0}}) {
    CTestDriver driver;
    driver.Then([&] {
      if (c.choose == 0 || !ChooseTrackedMenuItem(c.choose)) CancelTrackedMenu();
    });
    // With TPM_RETURNCMD the result is the command id, or 0 when nothing was chosen.
    EXPECT_EQ(static_cast<UINT>(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RETURNCMD | TPM_BOTTOMALIGN, 10, 300, nullptr)), c.expected);
  }
}

TEST_F(WinMenuTest, TapOnARowChoosesAndPostsTheCommandToTheOwner) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = L"MenuOwner";
  RegisterClass(wc);
  HWND owner = CreateWindowEx(0, L"MenuOwner", L"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, 0);
  CMenu menu;
  menu.LoadMenu(kStyleMenu);
  CTestDriver driver;
  driver.Then([] {
    // The popup's window exists just while the menu is tracked, so it has to be looked up inside
    // the step.
    HWND popup = FindWindow(kPopupMenuClass, L"");
    ASSERT_NE(popup, nullptr);
    RECT r;
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.bottom, 300);  // bottom-aligned at the point
    // One pixel of border, one row of 20, then 5 into the next: y = 26 falls on Dashed, command
    // 102.
    CTestDriver::TapAt(POINT{r.left + 5, r.top + 1 + 20 + 5});  // second row
  });
  // Without TPM_RETURNCMD the result says only that tracking succeeded; the command goes to the
  // owner's queue and is fetched below.
  EXPECT_TRUE(menu.GetSubMenu(0)->TrackPopupMenu(TPM_BOTTOMALIGN, 10, 300, CWnd::FromHandle(owner)));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), 102);
  DestroyWindow(owner);
}

}  // namespace
