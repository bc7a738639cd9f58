#pragma once
// The navboxes of the map page being edited: which show (the list's check
// boxes), which of them the list offers (a category filter), their look (the
// navbox properties dialog on the selected rows) and the command a tap on one
// runs.
#include <memory>

#include "settings/common/SettingsPage.h"

class CMapPage;
class CScreenItemListCtrl;

class CPageNavboxes : public CSettingsPage {
 public:
  explicit CPageNavboxes(CSettings& settings);
  ~CPageNavboxes() override;
  bool OnInitDialogBody() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Store() override;
  void OnFilter();
  void OnSelectMultiple();
  void OnSelectAll();
  void OnEdit();
  void OnAction();
  void OnItemChanged(plat::NMHDR* header, plat::LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  int SelectedCount() const;
  void UpdateActionButton();

  std::unique_ptr<CScreenItemListCtrl> m_list;
  CMapPage* m_page = nullptr;
  int m_showNavBoxes = 0;
  int m_allowDrag = 0;
  int m_multiple = 0;
  int m_filter = -1;
};

void RegisterNavboxesTemplates();
