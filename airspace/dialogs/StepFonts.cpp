#include "airspace/dialogs/StepFonts.h"

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/cwnd.h"

using namespace plat;

namespace {
HFONT Scaled(const LOGFONTW& source, int times, int by) {
  LOGFONTW font = source;
  font.lfHeight = font.lfHeight * times / by;
  font.lfWidth = font.lfWidth * times / by;
  return CreateFontIndirect(&font);
}
}  // namespace

CStepFonts::~CStepFonts() {
  if (m_large) DeleteObject(m_large);
  if (m_medium) DeleteObject(m_medium);
}

void CStepFonts::Apply(CWnd& dialog, int source, std::initializer_list<int> large, std::initializer_list<int> medium) {
  LOGFONTW font{};
  if (CWnd* control = dialog.GetDlgItem(source))
    if (HFONT own = reinterpret_cast<HFONT>(control->SendMessage(WM_GETFONT, 0, 0))) GetObject(own, sizeof(font), &font);
  if (font.lfHeight == 0) font.lfHeight = -12;
  if (!m_large) m_large = Scaled(font, 4, 1);
  if (!m_medium) m_medium = Scaled(font, 9, 4);
  auto give = [&dialog](int id, HFONT f) {
    if (CWnd* button = dialog.GetDlgItem(id)) button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(f), 0);
  };
  for (int id : large) give(id, m_large);
  for (int id : medium) give(id, m_medium);
}
