#pragma once
// The pilot data page of the declaration upload: pilot, competition id,
// glider type, registration and class, each offered from what was typed
// before (the shared declaration lists), stored in the settings on Next.
#include "wizard/pages/WizardPage.h"

class CWizPagePilot : public CWizardPage {
 public:
  explicit CWizPagePilot(CWizard& wizard);

  void OnSetActive(bool again) override;
  void OnKillActive() override;
  void OnNextPage(int& index) override;
};

// The competition classes in the order the class list shows them.
struct SCompetitionClass {
  int id;
  int textId;
  const wchar_t* english;
};
extern const SCompetitionClass kCompetitionClasses[16];
