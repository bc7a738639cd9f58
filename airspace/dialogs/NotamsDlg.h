#pragma once
// "notams": the NOTAMs of the airspace database, sorted by distance, ATS
// unit, FIR, ident or creation, with their count and switches for filtered
// and inactive ones; "Details..." opens one, "Filter..." the page's NOTAM
// filter, after which the "Target" thread applies it before the list is
// filled again. Without NOTAMs a message says where they come from.
#include "airspace/dialogs/AirspaceListCtrl.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "platform/ui/controls/controls.h"

inline constexpr int kNlFiltered = 1072, kNlInactive = 1362, kNlFilter = 1084, kNlSort = 1023, kNlCount = 1261;
inline constexpr int kNlMessage = 1366, kNlList = 1061, kNlDetails = 30295;

class CNotamsDlg : public CVtxDialog {
 public:
  explicit CNotamsDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnNotify(plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;
  int GetSortKey() const { return m_sortKey; }

 private:
  void Fill();
  void UpdateCount();
  void RunFilter();
  void RunDetails();

  CAirspaceListCtrl m_list;
  int m_sortKey = 3;
};
void RegisterNotamTemplates();
