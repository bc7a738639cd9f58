#pragma once
// The cursor-info waypoint page: every waypoint, nearest the map's cursor
// first, the recent point targets, "Details" (the point's detail dialog) and
// "Filter" (the waypoint filter sheet over the list's own filter).
#include <memory>

#include "dialogs/app/cursor/CIPage.h"
#include "dialogs/waypoint/WaypointListCtrl.h"

class CWpFilter;

inline constexpr int32_t kCiWaypointsMenuBar = 180;
inline constexpr int kCiDetailsCommand = 30298;
inline constexpr int kCiFilterCommand = 32089;

class CCIPageWaypoints : public CCIRecentPage {
 public:
  CCIPageWaypoints();
  ~CCIPageWaypoints() override;
  int32_t Kind() const override { return kCiWaypoints; }
  int32_t MenuBar() const override { return kCiWaypointsMenuBar; }
  CFixListener* Listener() override { return &m_list; }
  CWaypointListCtrl& List() { return m_list; }
  // "Filter" on the sheet's soft keys: enabled with a filter, pressed while it is on.
  void UpdateFilterButton();

  bool OnInitDialogBody() override;
  void OnOK() override;

 protected:
  CRecentTargets& Recent() const override;
  CTargetPoint* ListSelection() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnNotify(plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void Details();
  void Filter();

  std::unique_ptr<CWpFilter> m_filter;
  CWaypointListCtrl m_list;
};
