#pragma once
// The wizard's page actions for the pilot's script (CPilotScript): what the
// pages and message boxes say is printed as it is seen. The steps and what
// they do: WizardSteps.cpp.
#include <string>

#include "app/ui/script/PilotScript.h"
#include "platform/os/types.h"

class CWizard;

class CWizardScript : public CPilotScript {
 public:
  // The running wizard or null, before each step.
  void SetWizard(CWizard* wizard) { m_wizard = wizard; }

 protected:
  bool ProgramReady(const std::string& verb, const std::string& arg) override;
  bool ProgramDo(const std::string& verb, const std::string& arg) override;
  bool IsWait(const std::string& verb) const override;
  bool KnowsStep(const std::string& verb) const override;

 private:
  // The soft key's centre on the screen when the shown page's bar draws it enabled.
  bool SoftKeyShown(const std::string& name, plat::POINT& centre) const;

  CWizard* m_wizard = nullptr;
};

// Prints what the shown page says: its name, then each visible text.
void PrintPage(plat::HWND page, const std::wstring& name);
