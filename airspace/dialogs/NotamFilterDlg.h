#pragma once
// "notamfilter": the NOTAM filter of the current map page: hide NOTAMs
// further than a distance, big ones (radius and distance to their centre),
// above or below an altitude, and trigger, FIR-wide and aerodrome NOTAMs.
// "+" and "-" step the focused field. OK writes the page (saved with the
// profile); a text that does not parse says "Invalid entry!" and keeps the
// dialog open, with the fields that parsed already written.
#include <string>

#include "airspace/dialogs/StepFonts.h"
#include "app/ui/buttons/RepeatButton.h"
#include "app/ui/dialogs/VtxDialog.h"

inline constexpr int kNfFar = 1070, kNfDistance = 1305, kNfBig = 1075, kNfRadius = 1074, kNfCentre = 1076;
inline constexpr int kNfAbove = 1084, kNfAboveAlt = 1306, kNfBelow = 1085, kNfBelowAlt = 1307;
inline constexpr int kNfNoTriggers = 1086, kNfNoFirs = 1087, kNfNoAerodromes = 1088;
inline constexpr int kNfBigUp = 1089, kNfUp = 1090, kNfOk = 1091, kNfDown = 1092, kNfBigDown = 1093;

// One step of a distance (or, with altitude, an altitude) text in the active
// units: the text keeps its unit, an empty text gives 0, nothing goes below
// 0; false when the text does not parse.
bool StepNotamFilterText(std::wstring& text, bool altitude, bool up, bool large);

class CNotamFilterDlg : public CVtxDialog {
 public:
  explicit CNotamFilterDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool PreTranslateMessage(plat::MSG* msg) override;

 private:
  void UpdateEnabled();
  void Step(int button);
  bool Store();

  int m_focused = -1;
  CStepFonts m_fonts;
  CRepeatButton m_steps[4];
};

void RegisterNotamFilterTemplates();
