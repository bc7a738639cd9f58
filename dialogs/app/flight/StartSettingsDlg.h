#pragma once
// "Start Settings": the start line opening time and the pilot-event start
// procedure (wait before, start window, wait after) of the edited task's
// options, with "+"/"-" steps on the field that last had the focus.
#include <cstdint>

#include "app/ui/buttons/RepeatButton.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/dialogs/ScaledFonts.h"

inline constexpr int kStartSetTime = 1083, kStartTime = 1261, kStartWaitBefore = 1356, kStartWindow = 1357,
                     kStartWaitAfter = 1358, kStartBigUp = 1243, kStartUp = 1244, kStartOk = 1247,
                     kStartDown = 1245, kStartBigDown = 1246;

class CStartSettingsDlg : public CVtxDialog {
 public:
  explicit CStartSettingsDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool PreTranslateMessage(plat::MSG* msg) override;

 private:
  CScaledFonts m_fonts;
  void SetStartLineTime();
  void Step(int button);
  bool Store();
  int m_field = -1;
  CRepeatButton m_steps[4];
};

// The start time of "Set Start Line Time": the time of day (local days) in
// whole seconds rounded up to the next 10 minutes (an exact one stays).
double NextTenMinutes(double localDays);
// "%02d:%02d" of a time of day; "---" for none (0 or less).
std::wstring StartTimeText(double dayFraction);

void RegisterStartSettingsTemplates();
// The frame's command: the active task's options edited and put back on OK.
void RunStartSettings(CWnd* parent);
