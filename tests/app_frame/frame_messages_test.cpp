// The program's own messages and the system's: start, probe, modal dialogs,
// the dialog-closed focus, the full-screen layout, activation, minimising and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/FrameMessages.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "config/settings/Settings.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "tests/app_frame/support/frame_fixture.h"

namespace {

using plat::SendMessage;

class FrameMessages : public mvtest::FrameTest {
 protected:
  // The put-off close's retry timer has its turn, as the queue would deliver
  // it: the frame saves and goes.
  void ExpectTheRetriedCloseGoesThrough() {
    Advance(kCloseRetryMs);
    plat::SendMessage(hwnd, plat::WM_TIMER, kCloseRetryTimerId, 0);
    Pump();
    EXPECT_EQ(app.saves, 1);
    EXPECT_FALSE(plat::IsWindow(hwnd));
    hwnd = nullptr;
  }
};

TEST_F(FrameMessages, StartBuildsTheMenuListStartsTheMapViewAndTheTimer) {
  g_settings->AddMenuId(29029);  // "Exit"
  g_settings->AddMenuId(12345);  // no such item: left out
  g_settings->AddMenuId(29026);  // "Goto"
  OpenFrame(240, 320);
  ASSERT_EQ(frame->MenuList().size(), 2u);
  EXPECT_EQ(frame->MenuList()[0].command, 57665);
  EXPECT_EQ(frame->MenuList()[0].parameter, -1000);
  EXPECT_EQ(frame->MenuList()[1].command, 30106);
  ASSERT_FALSE(pane->received.empty());
  EXPECT_EQ(pane->received[0].msg, WM_MV_START);
  EXPECT_EQ(pane->received[0].wParam, 0u);
  Advance(100);
  EXPECT_EQ(app.jobs, "FLP");
}

TEST_F(FrameMessages, OnlyTheFrameAnswersTheProbeOfASecondStart) {
  OpenFrame(240, 320);
  EXPECT_EQ(SendMessage(hwnd, WM_MV_PROBE, 0, 0), kProbeAnswer);
  EXPECT_EQ(SendMessage(pane->m_hWnd, WM_MV_PROBE, 0, 0), 0);
  EXPECT_EQ(SendMessage(Bar(), WM_MV_PROBE, 0, 0), 0);
}

// Each step: the message (depth change or registration) and the dialog registered after it.
TEST_F(FrameMessages, ModalDialogsRegisterOneAtATime) {
  OpenFrame(240, 320);
  CVtxDialog first(1, nullptr), second(2, nullptr);
  struct Step {
    plat::UINT msg;
    plat::WPARAM w;
    CVtxDialog* dialog;
    CVtxDialog* registered;
    int depth;
  };
  const Step steps[] = {
      {WM_MV_REGISTER_MODAL, 1, &first, nullptr, 0},  // no modal loop open: nothing stays registered
      {WM_MV_MODAL_DEPTH, 1, nullptr, nullptr, 1},
      {WM_MV_REGISTER_MODAL, 1, &first, &first, 1},
      {WM_MV_MODAL_DEPTH, 1, nullptr, &first, 2},
      {WM_MV_REGISTER_MODAL, 1, &second, &first, 2},  // a second keeps the first
      {WM_MV_REGISTER_MODAL, 0, &second, &first, 2},  // not the registered one: no change
      {WM_MV_MODAL_DEPTH, static_cast<plat::WPARAM>(-1), nullptr, &first, 1},
      {WM_MV_REGISTER_MODAL, 0, &first, nullptr, 1},
      {WM_MV_MODAL_DEPTH, static_cast<plat::WPARAM>(-1), nullptr, nullptr, 0},
  };
  int i = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(SendMessage(hwnd, s.msg, s.w, reinterpret_cast<plat::LPARAM>(s.dialog)), 0);
    EXPECT_EQ(frame->RegisteredDialog(), s.registered) << "step " << i;
    EXPECT_EQ(frame->ModalDepth(), s.depth) << "step " << i;
    ++i;
  }
}

TEST_F(FrameMessages, AClosedDialogGivesTheFocusBackAtOnceAndAgainHalfASecondLater) {
  OpenFrame(240, 320);
  plat::SetFocus(Bar());
  SendMessage(hwnd, WM_MV_DIALOG_CLOSED, 0, 0);
  EXPECT_EQ(plat::GetFocus(), pane->m_hWnd);
  plat::SetFocus(Bar());  // a dialog's late focus change
  Advance(500);
  EXPECT_EQ(plat::GetFocus(), Bar()) << "not before 500 ms";
  Advance(100);
  EXPECT_EQ(plat::GetFocus(), pane->m_hWnd);
  plat::SetFocus(Bar());
  Advance(1000);
  EXPECT_EQ(plat::GetFocus(), Bar()) << "only once";
}

// Full-screen layout on a screen with a 26-pixel task bar: where the frame
// goes and whether the command bar shows.
TEST_F(FrameMessages, FullScreenLayoutFollowsTheBarsSettingsTaskEditingAndTheMapViewsRequest) {
  struct Case {
    const char* what;
    bool taskBar;
    bool commandBar;
    bool editing;
    plat::LPARAM request;
    int top;
    bool barShown;
  };
  const Case cases[] = {
      {"both shown", true, true, false, 0, 26, true},
      {"both hidden: the whole screen", false, false, false, 0, 0, false},
      {"task bar only", true, false, false, 0, 26, false},
      {"command bar only", false, true, false, 0, 0, true},
      {"task editing shows both", false, false, true, 0, 26, true},
      {"a command from the map view shows both", false, false, false, 1, 26, true},
  };
  OpenFrame(240, 320, 26);
  for (const Case& c : cases) {
    g_settings->system.showTaskBar = c.taskBar;
    g_settings->system.showCommandBar = c.commandBar;
    pane->taskEditing = c.editing;
    SendMessage(hwnd, WM_MV_FULL_SCREEN, 0, c.request);
    const plat::RECT r = FrameRect();
    EXPECT_EQ(r.top, c.top) << c.what;
    EXPECT_EQ(r.bottom, 320) << c.what;
    EXPECT_EQ(r.Width(), 240) << c.what;
    EXPECT_EQ(plat::IsWindowVisible(Bar()) != 0, c.barShown) << c.what;
    plat::RECT view{};
    plat::GetWindowRect(pane->m_hWnd, &view);
    EXPECT_EQ(view.top, c.top) << c.what;
    EXPECT_EQ(view.bottom, c.barShown ? 320 - 26 : 320) << c.what << ": the view fills the rest";
  }
}

TEST_F(FrameMessages, TheTimerPostsTheFullScreenStepOnce300MsAfterARequestWhileInFront) {
  OpenFrame(240, 320, 26);
  g_settings->system.showTaskBar = false;
  Advance(300);
  Pump();
  EXPECT_EQ(FrameRect().top, 26) << "not yet";
  Advance(100);
  Pump();
  EXPECT_EQ(FrameRect().top, 0);
  g_settings->system.showTaskBar = true;
  Advance(1000);
  Pump();
  EXPECT_EQ(FrameRect().top, 0) << "once per request";
  frame->Relayout();
  Advance(400);
  Pump();
  EXPECT_EQ(FrameRect().top, 26);
}

TEST_F(FrameMessages, AnotherProgramInFrontPausesTheWorkersOurOwnWindowsDoNot) {
  OpenFrame(240, 320);
  frame->SetStatusTitle(L"12:00 450 m");
  EXPECT_EQ(plat::GetWindowText(hwnd), L"12:00 450 m");
  const int resumes = app.resumes;

  // A window of ours takes over (a dialog): the own title comes back, the receiver goes on.
  plat::WNDCLASS wc;
  wc.lpfnWndProc = plat::DefWindowProc;
  wc.lpszClassName = L"FrameTestOwned";
  plat::RegisterClass(wc);
  plat::HWND dialog = plat::CreateWindowEx(0, L"FrameTestOwned", L"", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, 50, 50,
                                           hwnd, 0);
  SendMessage(hwnd, plat::WM_ACTIVATE, plat::MAKEWPARAM(plat::WA_INACTIVE, 0), reinterpret_cast<plat::LPARAM>(dialog));
  EXPECT_FALSE(frame->IsActive());
  EXPECT_EQ(plat::GetWindowText(hwnd), L"mVentora");
  EXPECT_EQ(app.pauses, 0);
  frame->SetStatusTitle(L"12:01 460 m");
  EXPECT_EQ(plat::GetWindowText(hwnd), L"mVentora") << "the status title waits while inactive";

  // The bar and the map view are part of the frame.
  SendMessage(hwnd, plat::WM_ACTIVATE, plat::MAKEWPARAM(plat::WA_ACTIVE, 0), 0);
  SendMessage(hwnd, plat::WM_ACTIVATE, plat::MAKEWPARAM(plat::WA_INACTIVE, 0), reinterpret_cast<plat::LPARAM>(Bar()));
  EXPECT_TRUE(frame->IsActive());

  // No window of ours: another program is in front.
  SendMessage(hwnd, plat::WM_ACTIVATE, plat::MAKEWPARAM(plat::WA_INACTIVE, 0), 0);
  EXPECT_EQ(app.pauses, 1);
  SendMessage(hwnd, plat::WM_ACTIVATE, plat::MAKEWPARAM(plat::WA_ACTIVE, 0), 0);
  EXPECT_EQ(app.resumes, resumes + 2);
  EXPECT_TRUE(frame->IsActive());
  EXPECT_EQ(plat::GetWindowText(hwnd), L"12:01 460 m");
  plat::DestroyWindow(dialog);
}

TEST_F(FrameMessages, MinimisingTellsTheMapViewAndClosingSavesAndEndsTheLoop) {
  OpenFrame(240, 320);
  pane->received.clear();
  SendMessage(hwnd, plat::WM_SIZE, plat::SIZE_MINIMIZED, 0);
  Pump();
  ASSERT_EQ(pane->received.size(), 1u);
  EXPECT_EQ(pane->received[0].wParam, kMapMinimised);
  EXPECT_EQ(pane->received[0].lParam, 1);
  EXPECT_EQ(SendMessage(hwnd, plat::WM_HELP, 0, 0), 0);

  SendMessage(hwnd, plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(app.saves, 1);
  EXPECT_FALSE(plat::IsWindow(hwnd));
  plat::MSG quit;
  EXPECT_TRUE(plat::PeekMessage(&quit, nullptr, plat::WM_QUIT, plat::WM_QUIT, plat::PM_NOREMOVE));
  hwnd = nullptr;
}

// A close queued behind a press whose handler asks a question (the task
// editor's "Append point?") reaches the frame inside the question's loop:
// the question is cancelled and the frame stays until the handler has
// returned; the close comes again after it.
TEST_F(FrameMessages, ACloseThatComesWhileAQuestionIsOpenWaitsForTheHandlerBelowIt) {
  OpenFrame(240, 320);
  plat::PostMessage(hwnd, plat::WM_CLOSE, 0, 0);
  EXPECT_EQ(plat::MessageBox(hwnd, L"Append point?", L"", plat::MB_YESNO | plat::MB_ICONQUESTION), plat::IDCANCEL);
  ASSERT_TRUE(plat::IsWindow(hwnd)) << "the frame went while the handler that asked still ran on it";
  EXPECT_EQ(app.saves, 0);
  ExpectTheRetriedCloseGoesThrough();
}

// A dialog that takes no Cancel (a job that must not be left half done)
// holds a put-off close only for a few tries; then it is ended as Cancel
// would end it and the frame closes: a close never waits for ever.
plat::HWND g_closingFrame = nullptr;
int g_cancelsSeen = 0;

intptr_t DeafToCancel(plat::HWND dialog, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM) {
  if (msg != plat::WM_COMMAND || plat::LOWORD(wParam) != plat::IDCANCEL) return msg == plat::WM_INITDIALOG;
  // A frame that would wait for ever: the test ends the wait itself.
  if (++g_cancelsSeen > 5 * kCloseCancelTries) return plat::EndDialog(dialog, plat::IDABORT);
  // The retry timer's turn, as the queue would deliver it.
  plat::PostMessage(g_closingFrame, plat::WM_TIMER, kCloseRetryTimerId, 0);
  return plat::TRUE;
}

TEST_F(FrameMessages, ADialogThatRefusesCancelIsEndedAfterSomeTriesAndTheCloseGoesThrough) {
  OpenFrame(240, 320);
  g_closingFrame = hwnd;
  g_cancelsSeen = 0;
  plat::PostMessage(hwnd, plat::WM_CLOSE, 0, 0);
  const plat::DialogTemplate deaf = plat::FontDialogTemplate(4711, plat::WS_POPUP | plat::WS_VISIBLE, L"Busy", 100, 60, {});
  EXPECT_EQ(plat::DialogBoxIndirectParam(deaf, hwnd, DeafToCancel, 0), plat::IDCANCEL);
  EXPECT_EQ(g_cancelsSeen, kCloseCancelTries);
  ASSERT_TRUE(plat::IsWindow(hwnd)) << "the frame went while the dialog's loop still ran on it";
  ExpectTheRetriedCloseGoesThrough();
}

}  // namespace
