#include "programs/mventora/ProgramSplash.h"

#include <string>

#include "core/locale/Localization.h"
#include "dialogs/app/splash/SplashWindow.h"
#include "programs/mventora/Console.h"

CProgramSplash::CProgramSplash() = default;
CProgramSplash::~CProgramSplash() = default;

void CProgramSplash::Show(plat::HWND parent, int stepCount, uint32_t minimumMs) {
  if (!m_window) m_window = std::make_unique<CSplashWindow>(L"", parent, minimumMs);
  m_window->Show(stepCount);
}

void CProgramSplash::Status(int32_t textId, const wchar_t* english) {
  if (!m_window || !m_window->GetWindow()) return;
  CSplashWindow::SetStatusTextId(m_window.get(), textId, english);
  Say(L"splash: " + TranslatedText(textId, english) + L" (" + std::to_wstring(m_window->GetProgress()) + L"%)");
}

void CProgramSplash::Close() { m_window.reset(); }
