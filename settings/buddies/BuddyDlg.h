#pragma once
// "Buddy": the names the pilot gives one traffic id (name, glider, registration,
// competition id). OK stores them as the user's own alias and the traffic
// targets of that id take them at once. Until the alias database has loaded,
// changes are disabled.
#include <string>

#include "app/ui/dialogs/VtxDialog.h"

class CBuddyDlg : public CVtxDialog {
 public:
  // idText empty: a new buddy, its code typed by the pilot; else that id
  // (prefix and id) with the code read-only.
  CBuddyDlg(CWnd* parent, const std::wstring& idText, wchar_t idType, bool showAddButton);

  bool OnInitDialogBody() override;
  void OnOK() override;
  // OK becomes usable once the aliases have loaded.
  void OnIdleTick(plat::UINT_PTR timerId) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnAddToBuddies();
  DECLARE_MESSAGE_MAP()

 private:
  std::wstring m_idText;
  wchar_t m_idType;
  bool m_showAdd;
  bool m_loaded = false;
  std::wstring m_code;
  std::wstring m_texts[4];  // name, glider, registration, competition id
};

void RegisterBuddyTemplates();
