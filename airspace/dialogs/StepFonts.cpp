#include "airspace/dialogs/StepFonts.h"

void CStepFonts::Apply(CWnd& dialog, int source, std::initializer_list<int> large, std::initializer_list<int> medium) {
  // Both made before either is handed out: the source may be one of the buttons.
  const plat::HFONT big = m_fonts.Make(dialog, source, 4, 1);
  const plat::HFONT middle = m_fonts.Make(dialog, source, 9, 4);
  CScaledFonts::Apply(dialog, big, large);
  CScaledFonts::Apply(dialog, middle, medium);
}
