/*
 * Reports an error on the console first, then in a box when the caller is on the main window's
 * thread or there is no main window, and on request posts the quit that ends the loop.
 */
#include "programs/mventora/application/FatalErrorBox.h"

#include <atomic>

#include "core/thread/CrashReport.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/window.h"
#include "programs/mventora/Console.h"

namespace {
std::atomic<bool> g_fatalQuit{false};
}  // namespace

void ShowFatalErrorBox(const std::wstring& text, bool quit) {
  SayError(L"FATAL ERROR: " + text);
  const plat::HWND main = plat::GetMainWindow();
  const bool uiThread = main && plat::GetWindowThreadId(main) == plat::GetCurrentThreadId();
  if (uiThread || !main)
    plat::MessageBox(main, text, L"FATAL ERROR", plat::MB_OK | plat::MB_ICONHAND | plat::MB_SETFOREGROUND);
  if (!quit || !main) return;
  // Set before the post, so whoever handles the quit already finds the flag true.
  g_fatalQuit = true;
  plat::PostMessage(main, plat::WM_QUIT, kCrashExitCode, 0);
}

bool FatalErrorEndsRun() { return g_fatalQuit.load(); }
