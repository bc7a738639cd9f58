#pragma once
// "Select action": one action from the commands of keys and navbox taps or
// from the user-menu items; for a key also the key itself, typed into the
// "Key" field (its first character, a small letter taken as its capital).
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/dialogs/VtxDialog.h"

class CActionListCtrl;

class CSelectActionDlg : public CVtxDialog {
 public:
  explicit CSelectActionDlg(CWnd* parent);
  ~CSelectActionDlg() override;

  // Before DoModal. table: CActionListCtrl's kCommands or kMenuItems;
  // keyCode 0: no key is asked for.
  void Init(int32_t table, int32_t action, int32_t keyCode, bool offerSystemDefault);
  // After OK: the chosen row's text and item data, and the key.
  void GetResult(std::wstring& text, int32_t& action, int32_t& keyCode) const;

  bool OnInitDialogBody() override;
  // Stays open without a chosen row, or in key mode without a key.
  void OnOK() override;

 private:
  std::unique_ptr<CActionListCtrl> m_list;
  int32_t m_table = 0;
  bool m_offerDefault = false;
  int32_t m_action = -1;
  int32_t m_keyCode = 0;
  std::wstring m_text;
};

void RegisterSelectActionTemplates();
