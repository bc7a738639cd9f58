/*
 * Checks the small helpers the user interface relies on: date parsing, edit and slide controls,
 * window activation, combo histories, fonts, command bar sizes, crash reports and file operations.
 * The window tests create real controls under a plain recorder window, send messages to them, and
 * read either the control's state or what was posted to the recorder's queue. The file tests work
 * on a temporary device root and look at the same files from the host side. Several helpers keep
 * state for the whole process, such as the date locale, the bar metrics and the crash notifier, so
 * the tests put it back when they finish.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ui/controls/DateTimeEdit.h"
#include "app/ui/controls/DateTimeText.h"
#include "app/ui/controls/SlideWindow.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/shell/ComboHistory.h"
#include "app/ui/shell/CommandBar.h"
#include "app/ui/shell/FileUtils.h"
#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/ShellFolders.h"
#include "config/settings/Settings.h"
#include "core/lists/StrList.h"
#include "core/style/FontDesc.h"
#include "core/text/DateFormatRow.h"
#include "core/text/DayNumber.h"
#include "core/thread/CrashReport.h"
#include "platform/os/fs/device_root.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/test_paths.h"

using namespace plat;

namespace {

class ShellUtilsTest : public mvtest::UiScreenTest {
 protected:
  void TearDown() override {
    // The date locale is shared by the whole process; without this a test's choice would carry
    // over into the next one.
    SetDateFormatLcid(0);
    UiScreenTest::TearDown();
  }
  // A plain window that keeps what its children post to it.
  HWND Recorder() {
    // The window procedure does nothing of its own, so posted messages wait in the queue until
    // Drain takes them out.
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      return DefWindowProc(hwnd, msg, wParam, lParam);
    };
    wc.lpszClassName = L"UtilsRecorder";
    RegisterClass(wc);
    return CreateWindowEx(0, L"UtilsRecorder", L"", WS_POPUP | WS_VISIBLE, 0, 26, 200, 200, m_frame, 0);
  }
  // Removes just the given message for the given window and returns its wParams, oldest first.
  // Other messages stay queued.
  static std::vector<WPARAM> Drain(HWND hwnd, UINT message) {
    std::vector<WPARAM> out;
    MSG msg;
    while (PeekMessage(&msg, hwnd, message, message, PM_REMOVE)) out.push_back(msg.wParam);
    return out;
  }
};

TEST_F(ShellUtilsTest, DatesAndTimesReadAsTheUsersFormWritesThem) {
  struct Case {
    uint32_t lcid;
    const wchar_t* text;
    int32_t mode;
    bool ok;
    double value;
  };
  // Date and time are plain doubles that add up, so day + time is the value expected for a text
  // with both.
  const double day = MakeDate(2026, 7, 14);
  const double time = MakeTime(13, 5, 9, 0);
  // The locale sets the order of the fields: month first, day first with dots, or year first. A
  // two-digit 26 reads as 2026, and date-only mode accepts a text with a time but drops the time.
  // Refused are hours that don't fit (13 with PM, or 25), a day the month lacks, trailing words
  // and an empty text.
  for (const Case c : {Case{0x0409, L"7/14/2026", kDateOnly, true, day},
                       Case{0x0409, L"7/14/26 1:05:09 PM", kDateAndTime, true, day + time},
                       Case{0x0409, L"1:05:09 pm", kTimeOnly, true, time},
                       Case{0x0409, L"12:00 AM", kTimeOnly, true, 0.0},
                       Case{0x0409, L"13:05 PM", kTimeOnly, false, 0},
                       Case{0x0407, L"14.7.2026 13:05:09", kDateAndTime, true, day + time},
                       Case{0x0407, L"14.7.2026 13:05:09", kDateOnly, true, day},
                       Case{0x0407, L"31.2.2026", kDateOnly, false, 0},
                       Case{0x0407, L"25:00", kTimeOnly, false, 0},
                       Case{0x0407, L"13:05 Uhr", kTimeOnly, false, 0},
                       Case{0x0407, L"", kTimeOnly, false, 0},
                       Case{0x1C09, L"2026/07/14", kDateOnly, true, day}}) {
    SetDateFormatLcid(c.lcid);
    // -1 is not the value of any case here, so finding it afterwards proves that a failed parse
    // didn't write to the output.
    double out = -1;
    EXPECT_EQ(ParseUserDateTime(c.text, c.mode, out), c.ok) << std::hex << c.lcid << " " << c.text;
    if (c.ok) EXPECT_NEAR(out, c.value, 1e-9) << c.text;
    else EXPECT_EQ(out, -1) << "left as it was";
  }
}

TEST_F(ShellUtilsTest, ATimeEditShowsItsValueAndKeepsTheDayWhenTheTimeIsTyped) {
  SetDateFormatLcid(0x0407);
  HWND parent = Recorder();
  HWND edit = CreateWindowEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 4, 4, 120, 20, parent, 100);
  CDateTimeEdit time;
  // The value is set before there is a window; attaching to the edit is what puts it on screen.
  time.SetValue(MakeDate(2026, 7, 14) + MakeTime(9, 15, 0, 0));
  time.SubclassWindow(edit);
  EXPECT_EQ(GetWindowText(edit), L"09:15:00") << "shown at once";
  SetWindowText(edit, L"17:45");
  double value = 0;
  // The typed text has no date, so the day comes from the value set earlier, and the missing
  // seconds count as zero.
  ASSERT_TRUE(time.GetValue(value));
  EXPECT_NEAR(value, MakeDate(2026, 7, 14) + MakeTime(17, 45, 0, 0), 1e-9);
  SetWindowText(edit, L"later");
  EXPECT_FALSE(time.GetValue(value));
  // The edit rewrites its text from the value it holds. That is still 09:15, so neither the typed
  // 17:45 nor the unreadable word replaced it.
  time.SetMode(kDateAndTime);
  EXPECT_EQ(GetWindowText(edit), L"14.07.2026 09:15:00");
  // Detached first, because destroying the parent destroys the edit while the time object still
  // exists.
  time.UnsubclassWindow();
  DestroyWindow(parent);
}

TEST_F(ShellUtilsTest, TheSlideWindowTurnsStylusMovesIntoScrollSteps) {
  ASSERT_TRUE(RegisterSlideWindowClass());
  HWND parent = Recorder();
  HWND slide = CreateWindowEx(0, kSlideWindowClass, L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 30, parent, 7);
  ASSERT_NE(slide, nullptr);
  // The step limits scale with this setting: a move of more than 3 * t is a page, a smaller one a
  // line.
  const int t = g_settings->system.dblClickX;
  SendMessage(slide, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
  EXPECT_EQ(GetCapture(), slide);
  int x = 50;
  std::vector<WPARAM> codes;
  // Each distance counts from the previous move, not from the press. With t = 4, x runs 50, 63,
  // 75, 75, 74, 61: 13 right is a page down, 12 right a line down, no movement posts nothing, 1
  // left is a line up and 13 left a page up.
  for (int dx : {3 * t + 1, 3 * t, 0, -1, -(3 * t + 1)}) {
    x += dx;
    SendMessage(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 10));
    // The queue is emptied after each move, so a code belongs to the move that caused it; 99 marks
    // a move that posted nothing.
    const std::vector<WPARAM> posted = Drain(parent, WM_VSCROLL);
    codes.push_back(posted.empty() ? 99 : posted.front());
  }
  EXPECT_EQ(codes, (std::vector<WPARAM>{SB_PAGEDOWN, SB_LINEDOWN, 99, SB_LINEUP, SB_PAGEUP}));
  SendMessage(slide, WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessage(slide, WM_MOUSEMOVE, 0, MAKELPARAM(x + 50, 10));
  EXPECT_TRUE(Drain(parent, WM_VSCROLL).empty()) << "nothing once released";
  DestroyWindow(parent);
  // Comes after the parent and its slide window are destroyed, because a window class can't be
  // unregistered while a window still uses it.
  UnregisterSlideWindowClass();
}

TEST_F(ShellUtilsTest, RepeatedNoticesQueueOnce) {
  HWND view = Recorder();
  for (int i = 0; i < 10; ++i) ::PostMessageUnique(view, 0x471, static_cast<WPARAM>(i), 0);
  // Ten posts leave one message, and it carries the last wParam, so a newer notice replaces the
  // waiting one instead of being dropped.
  EXPECT_EQ(Drain(view, 0x471), std::vector<WPARAM>{9});
  DestroyWindow(view);
}

TEST_F(ShellUtilsTest, AWindowComesToTheFrontOnlyWhenNoOtherOfTheProgramIsThere) {
  HWND first = Recorder();
  HWND second = Recorder();
  // With false the call returns 0. With true it returns the window's handle when that window is in
  // front already, and something other than 0 for the second window even though the first stays in
  // front.
  EXPECT_EQ(ActivateWindowUnlessPowerPrompt(false, first), 0);
  SetForegroundWindow(first);
  EXPECT_EQ(ActivateWindowUnlessPowerPrompt(true, first), reinterpret_cast<intptr_t>(first));
  EXPECT_NE(ActivateWindowUnlessPowerPrompt(true, second), 0);
  EXPECT_EQ(GetForegroundWindow(), first) << "the program's front window keeps the front";
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(ShellUtilsTest, ComboHistoriesKeepTheLatestFirst) {
  CStrList list;
  // The empty text is skipped, and the repeated one moves to the front instead of being added
  // twice, which leaves \\Task, \\Igc.
  for (const wchar_t* s : {L"\\Task", L"\\Igc", L"", L"\\Task"}) AddRecent(list, s);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.GetAt(0), L"\\Task");
  std::wstring first;
  GetFirstOrEmpty(first, list);
  EXPECT_EQ(first, L"\\Task");
  HWND parent = Recorder();
  HWND combo = CreateWindowEx(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 4, 4, 120, 80, parent, 101);
  FillComboFromStringList(list, nullptr, combo);
  EXPECT_EQ(GetWindowText(combo), L"\\Task");
  SetWindowText(combo, L"  \\Maps ");
  std::wstring read;
  // Trims the blanks around the text and also puts the result at the front of the history.
  ReadComboText(list, read, combo, true);
  EXPECT_EQ(read, L"\\Maps");
  EXPECT_EQ(list.GetAt(0), L"\\Maps");
  HWND dropList = CreateWindowEx(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 4, 30, 120, 80, parent, 102);
  // A CBS_DROPDOWNLIST box can't show text that isn't one of its items, so an unknown text falls
  // back to item 0.
  FillComboAndSelect(list, dropList, L"\\Nowhere");
  EXPECT_EQ(SendMessage(dropList, CB_GETCURSEL, 0, 0), 0) << "no match: the first item";
  FillComboAndSelect(list, combo, L"\\Typed");
  EXPECT_EQ(GetWindowText(combo), L"\\Typed") << "a drop-down shows the text even without a match";
  DestroyWindow(parent);
}

TEST_F(ShellUtilsTest, FontsAreEqualByEveryFieldAndTheFaceIgnoringCase) {
  LOGFONTW a{};
  a.lfHeight = -12;
  a.lfWeight = 700;
  std::wcscpy(a.lfFaceName, L"Tahoma");
  // A full copy, so the spelling of the face name is the only difference until the italic flag is
  // set.
  LOGFONTW b = a;
  std::wcscpy(b.lfFaceName, L"TAHOMA");
  EXPECT_TRUE(FontDescEquals(&a, &b));
  EXPECT_TRUE(FontDescEquals(&a, nullptr)) << "a missing one counts as equal";
  b.lfItalic = 1;
  EXPECT_FALSE(FontDescEquals(&a, &b));
  CFontDesc x, y;
  x.SetLogFont(&a);
  y.SetLogFont(&a);
  y.SetColor(RGB(255, 0, 0));
  // The two differ only in colour, and the last argument decides whether colour counts.
  EXPECT_TRUE(FontDescEquals(&x, &y, false));
  EXPECT_FALSE(FontDescEquals(&x, &y, true));
}

TEST_F(ShellUtilsTest, CommandBarButtonsShareTheBarsWidthOnceUntilReset) {
  HWND bar = Recorder();
  MoveWindow(bar, 0, 294, 240, 26, FALSE);
  // The sizes are computed once and then kept, so anything left from earlier use has to be cleared
  // before this bar is measured.
  ResetCommandBarMetrics();
  SetCommandBarWidthFactor(0.5);
  const CommandBarMetrics m = ComputeCommandBarButtonSize(bar, 0);
  // Half of 240 is 120, and a fifth of that is 24. The height is 26 - 4 = 22, and the image inside
  // the button comes to 17 by 16.
  EXPECT_EQ(m.buttonWidth, 120 / 5);
  EXPECT_EQ(m.buttonHeight, 26 - 4);
  EXPECT_EQ(m.imageWidth, m.buttonWidth - 7);
  EXPECT_EQ(m.imageHeight, m.buttonHeight - 6);
  // At a width of 100 the button would be 10 wide, but the kept 24 is returned until the reset.
  MoveWindow(bar, 0, 294, 100, 26, FALSE);
  EXPECT_EQ(ComputeCommandBarButtonSize(bar, 0).buttonWidth, m.buttonWidth) << "kept until reset";
  ResetCommandBarMetrics();
  EXPECT_EQ(ComputeCommandBarButtonSize(bar, 0).buttonWidth, 50 / 5);
  // Factor and sizes are shared by the process, so both are put back for later tests.
  SetCommandBarWidthFactor(1.0);
  ResetCommandBarMetrics();
  EXPECT_EQ(GetBugMask(), -1) << "no application store";
  DestroyWindow(bar);
}

// A dialog whose filling fails: the report is written, the program asked to
// end, and the dialog is still there to close.
std::vector<std::pair<std::wstring, bool>> g_reports;
// Keeps the text of a report together with the flag that asks the program to end, for the test to
// read after the dialog has closed.
void KeepReport(const std::wstring& text, bool quit) { g_reports.emplace_back(text, quit); }

class CBrokenDlg : public CVtxDialog {
 public:
  CBrokenDlg() : CVtxDialog(160, nullptr, L"broken") { SetAutoClose(0, false); }
  bool OnInitDialogBody() override {
    // The base class does its work before the exception is thrown, so the failure hits a dialog
    // whose window and Cancel button already exist.
    CVtxDialog::OnInitDialogBody();
    throw std::runtime_error("bad template data");
  }
};

TEST_F(ShellUtilsTest, AnExceptionInADialogIsReportedAndTheDialogStaysUsable) {
  ASSERT_EQ(SetDeviceRoot(mvtest::MakeTempDir("ui_crash")), 0);
  SetCrashReportNotifier(KeepReport);
  g_reports.clear();
  RegisterDialogTemplate(
      mvtest::UiTemplate(160, WS_POPUP, L"", 100, 60, {{IDCANCEL, L"BUTTON", L"Cancel", 4, 40, 40, 14, WS_VISIBLE | WS_TABSTOP, 0}}));
  CBrokenDlg dlg;
  CTestDriver driver;
  // Queued before DoModal and handled after the exception. DoModal returning IDCANCEL shows that
  // the dialog still reacts to its button.
  driver.Then([] { CTestDriver::Click(IDCANCEL); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Removed so that a report from a later test doesn't end up in this test's list.
  SetCrashReportNotifier(nullptr);
  RemoveDialogTemplate(160);
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_TRUE(g_reports[0].second) << "the program is asked to end";
  EXPECT_NE(g_reports[0].first.find(L"MAIN"), std::wstring::npos) << g_reports[0].first;
}

class ShellFilesTest : public mvtest::TempDeviceRoot {};

TEST_F(ShellFilesTest, FilesAndFoldersGoAsAsked) {
  MakeHostFile("Logs/a.log", "1");
  MakeHostFile("Logs/b.log", "2");
  MakeHostFile("Logs/keep.txt", "3");
  MakeHostFile("Logs/Old/c.log", "4");
  MakeHostFile("Logs/Old/Deep/d.log", "5");
  // Only a.log and b.log count: keep.txt doesn't match the pattern, and c.log is one folder down.
  EXPECT_EQ(DeleteFilesMatching(L"\\Logs", L"*.log"), 2);
  EXPECT_TRUE(std::filesystem::exists(Host("Logs/keep.txt")));
  EXPECT_TRUE(std::filesystem::exists(Host("Logs/Old/c.log"))) << "folders are not entered";
  CStrList folders;
  // Put in beforehand to show that the listing replaces what the list held. Only the bare name of
  // the direct subfolder comes back, without Deep below it.
  folders.Add(L"stale");
  ListSubfolders(folders, L"\\Logs", L"*");
  ASSERT_EQ(folders.GetSize(), 1);
  EXPECT_EQ(folders.GetAt(0), L"Old");
  // Removes the folder together with its files and the nested Deep folder.
  EXPECT_TRUE(DeleteFolderTree(L"\\Logs\\Old"));
  EXPECT_FALSE(std::filesystem::exists(Host("Logs/Old")));
  EXPECT_TRUE(DeleteFolderTree(L"\\Never")) << "never there counts as gone";
  ASSERT_TRUE(WriteTextFile(L"\\Logs\\out.txt", L"ab"));
  ASSERT_TRUE(WriteTextFile(L"\\Logs\\out.txt", L"c"));
  // The length 6 is given explicitly because the text contains zero bytes and would otherwise end
  // after the first letter. The bytes are little-endian, with no byte order mark in front.
  EXPECT_EQ(ReadHostFile("Logs/out.txt"), std::string("a\0b\0c\0", 6)) << "appended as UTF-16";
  EXPECT_TRUE(WriteTextFile(L"\\Logs\\out.txt", L""));
  EXPECT_FALSE(std::filesystem::exists(Host("Logs/out.txt"))) << "no text deletes the file";
}

TEST_F(ShellFilesTest, WithoutTheShellLibraryThePersonalFolderIsMyDocumentsWhenItExists) {
  std::wstring path;
  // The folder doesn't exist yet, so the answer is the root. The same call after creating it gives
  // the new path, so the check is made anew each time. Both results end with a backslash.
  GetSpecialFolderPath(path, kPersonalFolder);
  EXPECT_EQ(path, L"\\");
  std::filesystem::create_directories(Host("My Documents"));
  GetSpecialFolderPath(path, kPersonalFolder);
  EXPECT_EQ(path, L"\\My Documents\\");
  // Another folder number gives the root even though My Documents exists by now.
  GetSpecialFolderPath(path, 2);
  EXPECT_EQ(path, L"\\");
}

}  // namespace
