#pragma once
// The "Commands" page: which command each hardware button, tool button and
// key of the user runs. Actions are chosen in "Select action"; the user's
// own keys can be added and deleted. OK writes the assignments and the key
// table takes them at once.
#include <memory>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CKeyAssignListCtrl;

class CPageCommands : public CSettingsPage {
 public:
  explicit CPageCommands(CSettings& settings);
  ~CPageCommands() override;
  bool OnInitDialogBody() override;
  void Act() override;

 protected:
  bool Store() override;
  void OnEdit();
  void OnAdd();
  void OnDelete();
  void OnSelectionChanged(plat::NMHDR* header, plat::LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // "Select action" on the row; false when the pilot cancels or the key is
  // already another user row's (the row keeps it then).
  bool EditRow(int item);
  int Selected() const;
  void UpdateDelete();

  std::unique_ptr<CKeyAssignListCtrl> m_list;
};

void RegisterCommandsTemplates();
