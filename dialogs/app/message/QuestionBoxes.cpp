/*
 * Asks the pilot a question in a modal box over the main window and turns the result into an
 * answer code. Every question first passes UiOwner, whose null result means that no box may be
 * shown and the answer is No. Plain questions go through YesNo to the system message box, and the
 * five-button ones to CMessageDlg.
 */
#include "dialogs/app/message/QuestionBoxes.h"

#include <cstdio>

#include "dialogs/app/message/MessageDlg.h"
#include "platform/os/text/text.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

// The main window when the caller runs on its thread, else null.
HWND UiOwner(const std::wstring& text) {
  HWND main = GetMainWindow();
  if (main && GetWindowThreadId(main) == GetCurrentThreadId()) return main;
  std::fprintf(stderr, "mVentora: a question asked outside the UI thread is answered No: %s\n",
               WideToUtf8(text).c_str());
  return nullptr;
}

int YesNo(const std::wstring& text) {
  HWND owner = UiOwner(text);
  if (!owner) return IDNO;
  return MessageBox(owner, text, GetApplicationTitle(), MB_YESNO | MB_ICONQUESTION);
}

}  // namespace

bool AskPilotYesNo(const std::wstring& text) { return YesNo(text) == IDYES; }

int32_t CDialogWpQuestionBox::AskYesNo(const std::wstring& text) { return YesNo(text) == IDYES ? kWpAnswerYes : kWpAnswerNo; }

int32_t CDialogWpQuestionBox::AskFiveButtons(const std::wstring& text) {
  HWND owner = UiOwner(text);
  if (!owner) return kWpAnswerNo;
  CMessageDlg box(CWnd::FromHandle(owner), text);
  const intptr_t answer = box.DoModal();
  // A negative result, where the box gave no button, counts as Cancel. Otherwise the button's id
  // goes out unchanged, for example IDYES or kYesToAllId.
  return answer < 0 ? kWpAnswerCancel : static_cast<int32_t>(answer);
}

CDialogWpQuestionBox& DialogWpQuestionBox() {
  static CDialogWpQuestionBox box;
  return box;
}
