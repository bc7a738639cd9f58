/*
 * Gives a button a bold copy of its font; the copy is made on the first call and reused
 * afterwards, so later buttons take the first one's face and size.
 */
#include "app/ui/dialogs/BoldFont.h"

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/cwnd.h"
#include "platform/ui/window/window.h"

void SetBoldFont(CWnd* button, plat::HFONT& bold) {
  if (!button) return;
  if (!bold) {
    plat::LOGFONTW font{};
    if (auto current = reinterpret_cast<plat::HFONT>(button->SendMessage(plat::WM_GETFONT, 0, 0)))
      plat::GetObject(current, sizeof(font), &font);
    if (font.lfHeight == 0) font.lfHeight = -12;
    font.lfWeight = 700;
    bold = plat::CreateFontIndirect(&font);
  }
  button->SendMessage(plat::WM_SETFONT, reinterpret_cast<plat::WPARAM>(bold), 1);
}
