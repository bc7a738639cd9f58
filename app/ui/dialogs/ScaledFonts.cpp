/*
 * Makes scaled copies of a control's font and hands them to controls, keeping the created handles
 * until the destructor deletes them. The controls only borrow the handles, so the holder has to
 * outlive their use.
 */
#include "app/ui/dialogs/ScaledFonts.h"

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/text_measure.h"
#include "platform/ui/window/cwnd.h"

using namespace plat;

CScaledFonts::~CScaledFonts() {
  for (HFONT font : m_fonts) DeleteObject(font);
}

HFONT CScaledFonts::Make(CWnd& dialog, int baseId, int num, int den, int weight, int fitId) {
  CWnd* base = dialog.GetDlgItem(baseId);
  if (!base) return nullptr;
  LOGFONTW font{};
  const HFONT current = reinterpret_cast<HFONT>(base->SendMessage(WM_GETFONT, 0, 0));
  if (!current || !GetObject(current, sizeof(font), &font)) return nullptr;
  // Multiplying first keeps the precision: -13 at 3/2 is -39 / 2 = -19, while 3 / 2 alone would be
  // 1.
  font.lfHeight = font.lfHeight * num / den;
  font.lfWidth = font.lfWidth * num / den;
  if (weight > 0) font.lfWeight = weight;
  if (CWnd* fit = fitId ? dialog.GetDlgItem(fitId) : nullptr) {
    RECT inside{};
    fit->GetClientRect(&inside);
    const LONG room = inside.bottom - inside.top - 2;
    // A line is taller than the font's height: the line must fit.
    const HFONT trial = CreateFontIndirect(&font);
    const LONG line = trial ? MeasureText(trial, L"Xg").cy : 0;
    if (trial) DeleteObject(trial);
    // Only ever shrinks: with room for 18 pixels and a line of 24, a height of -20 becomes -15,
    // and the width follows in the same ratio.
    if (room > 0 && line > room) {
      font.lfWidth = font.lfWidth * room / line;
      font.lfHeight = font.lfHeight * room / line;
    }
  }
  const HFONT made = CreateFontIndirect(&font);
  if (made) m_fonts.push_back(made);
  return made;
}

void CScaledFonts::Apply(CWnd& dialog, HFONT font, std::initializer_list<int> ids) {
  if (!font) return;
  for (int id : ids)
    if (CWnd* control = dialog.GetDlgItem(id)) control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}
