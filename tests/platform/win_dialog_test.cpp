/*
 * Tests modal dialogs and message boxes: the exchange of values between members and controls, the
 * ways a dialog can end, and the order and activation of windows around it. CTestDriver holds
 * queued steps that run inside the modal loop, so each test queues them first and then makes the
 * blocking call. A step queued with ThenWhen also waits for its condition. CTestDialog is the
 * common subject, and bare frame windows with small procedures serve where owners, timers or
 * threads matter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"

using namespace plat;

namespace {

constexpr int kDialogId = 500;
constexpr int kName = 1001;
constexpr int kChoice = 1002;
constexpr int kFlag = 1003;
constexpr int kList = 1004;
constexpr int kCount = 1005;
constexpr int kRows = 1000;

// The id is a parameter because the same layout is both registered for DoModal and passed directly
// to DialogBoxIndirectParam.
DialogTemplate TestTemplate(int id) {
  DialogTemplate t;
  t.id = id;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.cx = 156;
  t.cy = 190;
  t.caption = L"Test";
  t.fontFace = L"Tahoma";
  t.items = {
      {kName, L"EDIT", L"", 4, 4, 148, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
      {kChoice, L"COMBOBOX", L"", 4, 20, 148, 60, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0},
      {kFlag, L"BUTTON", L"Flag", 4, 36, 80, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
      {kCount, L"EDIT", L"", 90, 36, 60, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0},
      {kList, L"SysListView32", L"", 4, 52, 148, 116, WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, 0},
      {IDOK, L"BUTTON", L"OK", 30, 172, 44, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
      {IDCANCEL, L"BUTTON", L"Cancel", 82, 172, 44, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
  };
  return t;
}

// Its members hold the values before and after the dialog. DoDataExchange copies them into the
// controls at the start and back on OK, so after a cancel they keep what they had; m_row is set
// only in OnOK.
class CTestDialog : public CDialog {
 public:
  CTestDialog() : CDialog(kDialogId) {}
  std::wstring m_name = L"start";
  int m_choice = 0;
  int m_flag = 0;
  int m_count = 7;
  int m_row = -1;
  CListCtrl m_list;
  int m_selChanges = 0;

 protected:
  // Called for both directions, with dx telling which. The transfer back stops at the first
  // refused value, here text in kCount that is no integer.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kList, m_list);
    DDX_Text(dx, kName, m_name);
    DDX_CBIndex(dx, kChoice, m_choice);
    DDX_Check(dx, kFlag, m_flag);
    DDX_Text(dx, kCount, m_count);
  }
  bool OnInitDialog() override {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kChoice));
    // The strings must be in the box before the base call below, because its transfer selects
    // entry m_choice, and an empty box has nothing to select.
    for (const wchar_t* s : {L"Glider", L"Hang glider", L"Paraglider"}) combo->AddString(s);
    CDialog::OnInitDialog();
    // m_list is attached to its window by the exchange in the base call, so columns and rows can
    // be added only from here on.
    m_list.InsertColumn(0, L"Name", LVCFMT_LEFT, 120);
    m_list.InsertColumn(1, L"Value", LVCFMT_RIGHT, 60);
    for (int i = 0; i < kRows; ++i) {
      m_list.InsertItem(i, L"Row " + std::to_wstring(i));
      m_list.SetItemText(i, 1, std::to_wstring(i * 2));
      m_list.SetItemData(i, static_cast<uintptr_t>(i + 10000));
    }
    return true;
  }
  void OnOK() override {
    // The selected row has to be read while the list window still exists; after DoModal it is
    // gone. With no row selected the result is -1.
    m_row = m_list.GetNextItem(-1, LVNI_SELECTED);
    CDialog::OnOK();
  }
  // Counts changes made through the box. The selection set by the exchange at the start isn't
  // reported, so one choice by the driver gives exactly 1.
  void OnChoiceChanged() { ++m_selChanges; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
  ON_CBN_SELCHANGE(kChoice, OnChoiceChanged)
END_MESSAGE_MAP()

class WinDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenConfig(ScreenConfig{240, 320, 96, 26});
    RegisterDialogTemplate(TestTemplate(kDialogId));
  }
  void TearDown() override {
    RemoveDialogTemplate(kDialogId);
    // Drains what the test left in the queue, so that the next one doesn't receive it.
    CTestDriver::PumpUntilIdle();
  }
};

TEST_F(WinDialogTest, FilledAndDrivenByIdReturnsOkWithTheValues) {
  CTestDialog dlg;
  CTestDriver driver;
  driver.Then([] {
          EXPECT_EQ(CTestDriver::GetText(kName), L"start");
          EXPECT_TRUE(CTestDriver::SetText(kName, L"Alpine"));
          EXPECT_TRUE(CTestDriver::SelectItem(kChoice, 2));
          EXPECT_TRUE(CTestDriver::Check(kFlag, true));
          // Row 750 of 1000 is far outside the visible part, so this also covers selecting a row
          // that isn't on the screen.
          EXPECT_TRUE(CTestDriver::SelectItem(kList, 750));
        })
      .Then([] { EXPECT_TRUE(CTestDriver::Click(IDOK)); });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(dlg.m_name, L"Alpine");
  EXPECT_EQ(dlg.m_choice, 2);
  EXPECT_EQ(dlg.m_flag, 1);
  EXPECT_EQ(dlg.m_row, 750);
  EXPECT_EQ(dlg.m_selChanges, 1);
  // The dialog and list objects outlive their windows, and their handles must be null by then.
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.m_list.m_hWnd, nullptr);
}

TEST_F(WinDialogTest, CancelAndEscapeLeaveTheMembersAlone) {
  for (bool escape : {false, true}) {
    // Each round takes a new dialog, so m_name starts as "start" again.
    CTestDialog dlg;
    CTestDriver driver;
    driver.Then([] { CTestDriver::SetText(kName, L"changed"); }).Then([escape] {
      if (escape) CTestDriver::SendKey(VK_ESCAPE);
      else CTestDriver::Click(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_name, L"start");
  }
}

TEST_F(WinDialogTest, EnterPressesTheDefaultButton) {
  CTestDialog dlg;
  CTestDriver driver;
  driver.Then([] {
    // Going to an edit the dialog way selects its text, so typing replaces it.
    SendMessage(CTestDriver::ActiveDialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(CTestDriver::Control(kName)), 1);
    CTestDriver::TypeText(L"xy");
    // Enter is typed into the edit, and the dialog turns it into a press of its default button,
    // OK.
    CTestDriver::SendKey(VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_name, L"xy");
}

TEST_F(WinDialogTest, MissingTemplateGivesMinusOne) {
  // No template is registered under this id, so no window is made and DoModal returns at once.
  CDialog dlg(4242);
  EXPECT_EQ(dlg.DoModal(), -1);
}

TEST_F(WinDialogTest, RefusedIntegerShowsAMessageAndKeepsTheDialogOpen) {
  CTestDialog dlg;
  CTestDriver driver;
  std::wstring boxText;
  driver.Then([] { CTestDriver::SetText(kCount, L"12a"); })
      .Then([] { CTestDriver::Click(IDOK); })
      .Then([&] {
        // The refused "12a" has opened a message box over the dialog, so the driver's calls by id
        // now mean the box. Its OK button has the same id as the dialog's.
        boxText = CTestDriver::GetText(kMessageBoxTextId);
        CTestDriver::Click(IDOK);  // the message box's OK
      })
      .Then([] {
        // The focus has to return to the refused field so that the user can correct it.
        EXPECT_EQ(GetFocus(), CTestDriver::Control(kCount));
        CTestDriver::SetText(kCount, L"-12");
        CTestDriver::Click(IDOK);
      });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(boxText, L"Please enter an integer.");
  EXPECT_EQ(dlg.m_count, -12);
}

TEST_F(WinDialogTest, MessageBoxReturnsTheChosenButton) {
  struct Case {
    UINT type;
    int press;
  };
  for (const Case c : {Case{MB_YESNO | MB_ICONQUESTION, IDNO}, Case{MB_YESNO, IDYES}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_OK, IDOK}}) {
    CTestDriver driver;
    driver.Then([&] {
      // The button exists only if the box's type asks for it: IDNO comes with MB_YESNO, IDCANCEL
      // with MB_OKCANCEL.
      EXPECT_NE(CTestDriver::Control(c.press), nullptr);
      CTestDriver::Click(c.press);
    });
    EXPECT_EQ(MessageBox(nullptr, L"Save the flight before leaving?", L"mVentora", c.type), c.press);
  }
}

// Answers the test's private message with wParam + 1, so 41 gives 42, which can't be confused with
// the initial 0 of the waiting answer.
LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER + 0x70) return static_cast<LRESULT>(wParam + 1);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(WinDialogTest, TimersAndSendsFromWorkersKeepFlowingDuringTheModalLoop) {
  WNDCLASS wc;
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = L"ModalTestFrame";
  RegisterClass(wc);
  HWND frame = CreateWindowEx(0, L"ModalTestFrame", L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, 0);
  // The timer callback is a lambda without captures, so the counter has to be static; it is set to
  // 0 by hand because a static keeps its value when the test is repeated.
  static std::atomic<int> ticks;
  ticks = 0;
  SetTimer(frame, 1, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  std::atomic<LRESULT> answer{0};
  std::thread worker;
  CTestDialog dlg;
  CTestDriver driver;
  driver
      .Then([&] {
        worker = std::thread([&] {
          // A send to a window of another thread blocks until that thread handles messages, so it
          // can return only if the modal loop serves it.
          answer = SendMessage(frame, WM_USER + 0x70, 41, 0);
          // Gives the modal loop one more message after answer has been stored.
          PostMessage(frame, WM_NULL, 0, 0);
        });
      })
      .ThenWhen([&] { return ticks >= 3 && answer != 0; }, [] { CTestDriver::Click(IDOK); });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The worker uses locals of this test, so it must have ended before they go.
  worker.join();
  EXPECT_EQ(answer, 42);
  EXPECT_GE(ticks, 3);
  EXPECT_TRUE(IsWindowEnabled(frame));
  DestroyWindow(frame);
}


constexpr UINT kOpenInner = WM_USER + 0x71;

LRESULT NestingFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Both dialogs belong to the frame, as two commands of the frame open them.
  if (msg == kOpenInner) return DialogBoxIndirectParam(TestTemplate(kDialogId), hwnd, nullptr, 0);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A dialog opened while another dialog of the same frame is up: when it ends,
// the outer one is in front again, so a close's cancel reaches it.
TEST_F(WinDialogTest, TheOuterDialogOfTheSameOwnerIsActiveAgainWhenTheInnerOneEnds) {
  WNDCLASS wc;
  wc.lpfnWndProc = NestingFrameProc;
  wc.lpszClassName = L"NestingTestFrame";
  RegisterClass(wc);
  HWND frame = CreateWindowEx(0, L"NestingTestFrame", L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, 0);
  SetForegroundWindow(frame);
  HWND outer = nullptr;
  HWND inner = nullptr;
  HWND afterInner = nullptr;
  CTestDriver driver;
  driver
      .Then([&] {
        outer = CTestDriver::ActiveDialog();
        // Posted, not sent: a send would keep this step inside the inner dialog's loop, and the
        // later steps have to run there.
        PostMessage(frame, kOpenInner, 0, 0);
      })
      .ThenWhen([&] { return CTestDriver::ActiveDialog() != outer; },
                [&] {
                  inner = CTestDriver::ActiveDialog();
                  // Goes to the active dialog, which is the inner one here.
                  CTestDriver::Command(IDOK);
                })
      .ThenWhen([&] { return !IsWindow(inner); },
                [&] {
                  afterInner = GetActiveWindow();
                  // Ends the outer loop whatever was activated, so a fault fails and never hangs.
                  CTestDriver::Command(IDCANCEL);
                  if (afterInner != outer) EndDialog(outer, IDABORT);
                });
  // The result belongs to the outer dialog. IDABORT instead of IDCANCEL would show that the cancel
  // didn't reach it.
  EXPECT_EQ(DialogBoxIndirectParam(TestTemplate(kDialogId), frame, nullptr, 0), IDCANCEL);
  EXPECT_NE(outer, nullptr);
  EXPECT_NE(inner, nullptr);
  EXPECT_EQ(afterInner, outer);
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_TRUE(IsWindowEnabled(frame));
  DestroyWindow(frame);
}

}  // namespace

namespace {

// An owned pop-up (a full-screen dialog's soft-key bar) stays above its owner
// when the owner is brought to the front again, as after a message box.
TEST_F(WinDialogTest, AnOwnedPopupStaysAboveItsOwnerBroughtToTheFront) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = L"OwnedPopupTest";
  RegisterClass(wc);
  HWND owner = CreateWindowEx(0, L"OwnedPopupTest", L"page", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, 0);
  HWND bar = CreateWindowEx(0, L"OwnedPopupTest", L"bar", WS_POPUP | WS_VISIBLE, 0, 290, 240, 30, owner, 0);
  HWND barOfBar = CreateWindowEx(0, L"OwnedPopupTest", L"tip", WS_POPUP | WS_VISIBLE, 0, 300, 20, 10, bar, 0);
  // Created last and unowned, so it lies in front until the owner is brought forward.
  HWND other = CreateWindowEx(0, L"OwnedPopupTest", L"box", WS_POPUP | WS_VISIBLE, 100, 0, 40, 40, nullptr, 0);
  SetForegroundWindow(owner);
  // The bar overlaps the page from y = 290 down, and the tip overlaps the bar, so the two points
  // check both levels of ownership.
  EXPECT_EQ(WindowFromPoint(POINT{120, 300}), bar);
  EXPECT_EQ(WindowFromPoint(POINT{5, 305}), barOfBar);
  EXPECT_EQ(WindowFromPoint(POINT{120, 20}), owner) << "the owner itself is in front of the others";
  // Sends the page behind the others. At (120, 20) only the page and the 40x40 box overlap, so the
  // box must now be found there.
  SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint(POINT{120, 20}), other);
  // Owned windows go first, because destroying an owner destroys the windows it owns and their
  // handles would be stale.
  for (HWND w : {other, barOfBar, bar, owner}) DestroyWindow(w);
}

}  // namespace
