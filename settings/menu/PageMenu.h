#pragma once
// The user menu: its entries in order, moved, inserted, deleted and changed
// here; stored only while the menu keeps a way to the settings and the exit.
#include <memory>

#include "settings/common/SettingsPage.h"

class CMenuItemListCtrl;

class CPageMenu : public CSettingsPage {
 public:
  explicit CPageMenu(CSettings& settings);
  ~CPageMenu() override;
  bool OnInitDialogBody() override;
  void Act() override;

 protected:
  bool Store() override;
  void OnUp();
  void OnDown();
  void OnEdit();
  void OnInsert();
  void OnDelete();
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CMenuItemListCtrl> m_list;
};

void RegisterMenuPageTemplates();
