/*
 * Puts the splash window's progress on the console too. The first Show creates the window and
 * later calls reuse it, Status does nothing until a window is up, and Close destroys it, so the
 * next Show builds a new one.
 */
#include "programs/mventora/ProgramSplash.h"

#include <string>

#include "app/frame/FrameMessages.h"
#include "core/locale/Localization.h"
#include "dialogs/app/splash/SplashWindow.h"
#include "platform/ui/window/window.h"
#include "programs/mventora/Console.h"

namespace {
// Over the map view the command bar is the splash's owner: hidden while a picture covers the screen.
plat::HWND CommandBarBeside(plat::HWND parent) {
  plat::HWND main = parent ? plat::GetMainWindow() : nullptr;
  return main ? plat::GetDlgItem(main, kCommandBarId) : nullptr;
}
}  // namespace

// Defined here because unique_ptr needs the complete CSplashWindow to delete it.
CProgramSplash::CProgramSplash() = default;
CProgramSplash::~CProgramSplash() = default;

void CProgramSplash::Show(plat::HWND parent, int stepCount, uint32_t minimumMs) {
  // Taken before the window is shown, so the picture is announced on opening and not at each new
  // step count.
  const bool opens = !m_window || !m_window->GetWindow();
  if (!m_window) m_window = std::make_unique<CSplashWindow>(L"", parent, minimumMs, CommandBarBeside(parent));
  m_window->Show(stepCount);
  if (opens && m_window->HasPicture()) Say(L"splash: over its background picture");
}

void CProgramSplash::Status(int32_t textId, const wchar_t* english) {
  if (!m_window || !m_window->GetWindow()) return;
  CSplashWindow::SetStatusTextId(m_window.get(), textId, english);
  Say(L"splash: " + TranslatedText(textId, english) + L" (" + std::to_wstring(m_window->GetProgress()) + L"%)");
}

void CProgramSplash::Close() { m_window.reset(); }
