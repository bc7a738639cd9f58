#pragma once
// The waypoint chooser: the filtered, sortable waypoint list, the last three
// navigation targets and, in the full form (menu bar 180, the frame's "Goto"),
// three special points of the flight (last thermal, take-off, soaring begin)
// that the map view goes to itself. In the short form (menu bar 183) other
// dialogs only select a waypoint: "Select Point", the six buttons disabled.
//
// Use:
//   CGotoDlg dialog(filterOrNull, parent, kGotoSelectMenuBar);
//   dialog.SetSelectName(current);                 // optional preset
//   if (dialog.DoModal() == IDOK)
//     if (CTargetPoint* p = dialog.GetSelectedPoint()) {
//       if (p->GetPointType() == kPointWaypoint) ...  // a CWpBase
//       p->Unlock(ITF_LOCK_SHARED);
//       p->Release();
//     }
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/lists/ListAbovePanel.h"
#include "dialogs/waypoint/RecentTargetButtons.h"
#include "dialogs/waypoint/WaypointListCtrl.h"

class CFlatButton;
class CTargetPoint;
class CWpFilter;

inline constexpr int32_t kGotoMenuBar = 180;
inline constexpr int32_t kGotoSelectMenuBar = 183;
inline constexpr int kGotoListId = 1061;
inline constexpr int kGotoTargetIds[3] = {1083, 1085, 1086};
inline constexpr int kGotoThermalId = 1087;
inline constexpr int kGotoTakeoffId = 1088;
inline constexpr int kGotoSoaringId = 1089;
inline constexpr int kGotoDetailsCommand = 30298;
inline constexpr int kGotoFilterCommand = 32089;

class CGotoDlg : public CVtxDialog {
 public:
  // filter: switched to take no name prefix (the text stays); may be null.
  CGotoDlg(CWpFilter* filter, CWnd* parent, int32_t menuBar);
  ~CGotoDlg() override;

  void SetSelectName(const std::wstring& name) { m_list.SetSelectName(name); }
  CWaypointListCtrl& List() { return m_list; }

  // After IDOK: the chosen target entry or waypoint with one reference and a
  // shared lock, or null. The caller unlocks (shared) and releases it.
  CTargetPoint* GetSelectedPoint();

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void UpdateTitle();
  void UpdateFilterKey();
  void ColourTargets();
  void ChooseTarget(int index);
  void Details();
  void Filter();

  CWpFilter* m_filter;
  int32_t m_menuBar;
  CWaypointListCtrl m_list;
  CListAbovePanel m_listPlace;
  CRecentTargetButtons m_targets;
  std::unique_ptr<CFlatButton> m_specials[3];  // last thermal, take-off, soaring begin
  CTargetPoint* m_special = nullptr;
  std::wstring m_title;
};

// The frame's "Goto": the chosen point becomes the map's navigation target.
// parameter: 0, or a stroke's direction in millionths of a radian (the list
// then opens sorted by bearing from that direction, the stored sort kept).
void RunGotoCommand(CWnd* parent, int32_t parameter);
// The go-to dialog's filter: a copy of the global one made at the first go-to.
CWpFilter& GotoFilter();

void RegisterGotoTemplates();
