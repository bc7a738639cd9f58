#pragma once
// "asedit": the pilot corrects one airspace in place: type, class, both
// limits with their unit and reference, frequency and callsign (the name is
// shown only). "+" and "-" step the focused limit and repeat while held; the
// arrows move between the fields and step. OK writes what differs into the
// item under its lock and marks its file modified, so the exit writes the
// change to the file's ".user" companion. Cancel changes nothing.
#include <cstdint>
#include <string>

#include "app/ui/buttons/RepeatButton.h"
#include "airspace/dialogs/StepFonts.h"
#include "app/ui/dialogs/VtxDialog.h"

class CAirspaceItem;

inline constexpr int kAeOk = 1088, kAeBigDown = 1087, kAeDown = 1086, kAeBigUp = 1084, kAeUp = 1085;
inline constexpr int kAeName = 1296, kAeType = 1023, kAeClass = 1024, kAeUpper = 1297, kAeUpperRef = 1025;
inline constexpr int kAeLower = 1298, kAeLowerRef = 1026, kAeFrequency = 1299, kAeCallsign = 1300;

// A limit as the dialog shows it: a whole number and the row of the
// reference combo (0 Unknown, 1 ft AGL, 2 m AGL, 3 ft MSL, 4 m MSL, 5 FL, 6 UNL, 7 NOTAM).
struct SLimitForm {
  long long value = 0;
  int row = 0;
};
SLimitForm LimitDisplayForm(double metres, int reference);
// A value in the row's unit back to metres and a reference code.
void LimitFromForm(double value, int row, double& metres, int& reference);
// One step of the focused limit's text; false when the text does not parse.
bool StepLimitText(std::wstring& text, int row, bool up, bool large);

class CAirspaceEditDlg : public CVtxDialog {
 public:
  // The item is referenced by the caller while the dialog runs.
  CAirspaceEditDlg(CWnd* parent, CAirspaceItem* item);
  ~CAirspaceEditDlg() override;

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool PreTranslateMessage(plat::MSG* msg) override;
  int GetFocusedControl() const { return m_focused; }

 private:
  void Step(int button);
  bool Store();
  bool StoreLimit(int edit, int combo, float& value, int& reference);

  CAirspaceItem* m_item;
  int m_focused = kAeLower;
  CStepFonts m_fonts;
  CRepeatButton m_steps[4];
};

void RegisterAirspaceEditTemplates();
