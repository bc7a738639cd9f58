#pragma once
// The pages of the wizard's options sheet: reduced ones of the main
// program's pages of the same names, on the wizard's own templates.
#include <string>

#include "app/ui/dialogs/VtxPropSheet.h"

class CWizard;
struct CWizardSettings;

namespace wizopt {

// The waypoint file loaded at start; another one is loaded at once on OK.
class CPageFiles : public CVtxPropPage {
 public:
  explicit CPageFiles(CWizardSettings& settings);
  bool OnInitDialogBody() override;
  bool OnApply() override;

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  CWizardSettings& m_settings;
};

// The declared task's name, task time, take-off and landing.
class CPageTaskOptions : public CVtxPropPage {
 public:
  explicit CPageTaskOptions(CWizard& wizard);
  bool OnInitDialogBody() override;
  bool OnApply() override;

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  // The coordinate fields of the combo's waypoint, when there is one of that name.
  void FillFromWaypoint(int comboId);
  CWizard& m_wizard;
};

// Left and right switch the sheet's pages; the language (another one
// rebuilds the wizard's pages in it) and the regional format.
class CPageUI : public CVtxPropPage {
 public:
  explicit CPageUI(CWizard& wizard);
  bool OnInitDialogBody() override;
  bool OnApply() override;

 private:
  CWizard& m_wizard;
};

}  // namespace wizopt
