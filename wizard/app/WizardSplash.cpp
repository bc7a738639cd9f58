/*
 * Keeps at most one splash window: the first show creates it, a later show reuses it with a new
 * step count, and closing destroys it. Status calls without a window return at once.
 */
#include "wizard/app/WizardSplash.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/locale/Localization.h"
#include "dialogs/app/splash/SplashWindow.h"
#include "platform/os/text/text.h"

namespace {

std::unique_ptr<CSplashWindow> g_splash;

}  // namespace

void ShowWizardSplash(plat::HWND parent, int stepCount) {
  // The parent counts only on creation; a later call with another parent does not move the window.
  if (!g_splash) g_splash = std::make_unique<CSplashWindow>(L"Fetchwing", parent, 0);
  g_splash->Show(stepCount);
}

void WizardSplashStatus(int32_t textId, const wchar_t* english) {
  if (!g_splash || !g_splash->GetWindow()) return;
  const std::wstring text = TranslatedText(textId, english);
  g_splash->SetStatusText(text);
  std::printf("splash: %s (%d%%)\n", plat::WideToUtf8(text).c_str(), g_splash->GetProgress());
  std::fflush(stdout);
}

void CloseWizardSplash() { g_splash.reset(); }
