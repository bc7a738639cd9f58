#pragma once
// The "Buddies" page: the pilot's own names for traffic ids, to edit, add
// and delete. It changes the alias database at once, so the sheet's Cancel
// does not undo it.
#include <memory>

#include "platform/ui/message/msgmap.h"
#include "settings/common/SettingsPage.h"

class CBuddyListCtrl;

class CPageBuddies : public CSettingsPage {
 public:
  explicit CPageBuddies(CSettings& settings);
  ~CPageBuddies() override;
  bool OnInitDialogBody() override;

 protected:
  bool Store() override;
  void OnEdit();
  void OnAdd();
  void OnDelete();
  void OnSelectionChanged(plat::NMHDR* header, plat::LRESULT* result);
  void OnColumnClick(plat::NMHDR* header, plat::LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  int Selected() const;
  void UpdateDelete();

  std::unique_ptr<CBuddyListCtrl> m_list;
};

void RegisterBuddiesTemplates();
