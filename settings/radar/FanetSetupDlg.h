#pragma once
// "FANET Setup": whether the own name is broadcast, online tracking allowed
// and the position sent to KESTRA devices, the ground mode shown to others,
// and whether the edited map page shows FANET weather. Sends nothing.
#include <string>

#include "app/ui/dialogs/VtxDialog.h"

class CMapPage;
class CSettings;

class CFanetSetupDlg : public CVtxDialog {
 public:
  // page: the map page being edited, null without one.
  CFanetSetupDlg(CWnd* parent, CSettings& settings, CMapPage* page);

  bool OnInitDialogBody() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CSettings& m_settings;
  CMapPage* m_page;
  int m_broadcast = 0;
  int m_tracking = 0;
  int m_kestra = 0;
  int m_weather = 0;
  int m_typeIndex = -1;
  int32_t m_type = 1;
};

// The ground mode's name; "???" for a type without one.
std::wstring FanetGroundTypeName(int32_t type);
void RegisterFanetSetupTemplates();
