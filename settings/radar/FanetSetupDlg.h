#pragma once
// "FANET Setup": whether the own name is broadcast, online tracking allowed
// and the position sent to KESTRA devices, the ground mode shown to others,
// and whether the edited map page shows FANET weather. Sends nothing.
#include <string>

#include "app/ui/dialogs/VtxDialog.h"
#include "platform/ui/message/msgmap.h"

class CMapPage;
class CSettings;

class CFanetSetupDlg : public CVtxDialog {
 public:
  // page: the map page being edited, null without one.
  CFanetSetupDlg(CWnd* parent, CSettings& settings, CMapPage* page);
  ~CFanetSetupDlg() override;

  bool OnInitDialogBody() override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // "Change...": the ground modes on the menu, the current one marked.
  void OnChange();
  void ShowType();
  DECLARE_MESSAGE_MAP()

 private:
  CSettings& m_settings;
  CMapPage* m_page;
  int m_broadcast = 0;
  int m_tracking = 0;
  int m_kestra = 0;
  int m_weather = 0;
  int32_t m_type = 1;
  plat::HFONT m_typeFont = nullptr;
};

// The ground mode's name; "???" for a type without one.
std::wstring FanetGroundTypeName(int32_t type);
void RegisterFanetSetupTemplates();
