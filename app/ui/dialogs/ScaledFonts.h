#pragma once
// Larger fonts for cockpit dialogs, made from a control's own font (height
// and width times num/den, rounding towards zero) and deleted with the
// holder. A font that cannot be made leaves the controls their own.
#include <initializer_list>
#include <vector>

#include "platform/os/types.h"

class CWnd;

class CScaledFonts {
 public:
  CScaledFonts() = default;
  ~CScaledFonts();
  CScaledFonts(const CScaledFonts&) = delete;
  CScaledFonts& operator=(const CScaledFonts&) = delete;

  // From the font of the dialog's control baseId; weight 0 keeps the weight.
  // fitId: its line not taller than that control's inside (an edit's text stays whole).
  plat::HFONT Make(CWnd& dialog, int baseId, int num, int den, int weight = 0, int fitId = 0);
  // The font on each control that exists.
  static void Apply(CWnd& dialog, plat::HFONT font, std::initializer_list<int> ids);

 private:
  std::vector<plat::HFONT> m_fonts;
};
