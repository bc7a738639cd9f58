#pragma once
// The big "+", "-" and "OK" buttons of the airspace value dialogs: a large
// font (four times a field's font) and a medium one (nine quarters of it),
// owned here and deleted with it.
#include <initializer_list>

#include "app/ui/dialogs/ScaledFonts.h"

class CWnd;

class CStepFonts {
 public:
  // Made from the font of the control source; handed to the buttons listed.
  void Apply(CWnd& dialog, int source, std::initializer_list<int> large, std::initializer_list<int> medium);

 private:
  CScaledFonts m_fonts;
};
