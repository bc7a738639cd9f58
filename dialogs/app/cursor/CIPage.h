#pragma once
// What the four cursor-info pages share: the tab buttons "WP", "Radar",
// "Task", "Airspace" that switch the sheet's page, the kind and soft keys of
// each page, the object the page hands back on OK, the listener the sheet
// registers while the page is shown; and, for the waypoint and traffic pages,
// the three quick buttons of the recent targets, one of which the page holds
// when pressed (OK follows at once).
#include <cstdint>

#include "app/ui/dialogs/VtxPropSheet.h"
#include "app/ui/lists/ListAbovePanel.h"
#include "dialogs/waypoint/RecentTargetButtons.h"

class CFixListener;
class CRecentTarget;
class CRecentTargets;
class CTargetPoint;

// Page kinds, as the sheet's flags and the map view's tap mask give them.
inline constexpr int32_t kCiWaypoints = 1;
inline constexpr int32_t kCiAirspaces = 2;
inline constexpr int32_t kCiTask = 4;
inline constexpr int32_t kCiTraffic = 8;
// The tab buttons of every page: waypoints, traffic, task, airspaces.
inline constexpr int kCiTabIds[4] = {1281, 1282, 1283, 1284};
inline constexpr int32_t kCiTabKinds[4] = {kCiWaypoints, kCiTraffic, kCiTask, kCiAirspaces};
inline constexpr int kCiListId = 1061;
inline constexpr plat::UINT WM_MV_UPDATE_FILTER_KEY = 0x47A;

class CCIPage : public CVtxPropPage {
 public:
  virtual int32_t Kind() const = 0;
  virtual int32_t MenuBar() const = 0;
  // After OK: the chosen object referenced and share-locked, or null.
  virtual CTargetPoint* GetSelection() { return nullptr; }
  // Registered with the "Reader" thread while the page is shown; null: none.
  virtual CFixListener* Listener() { return nullptr; }
  // A soft key of the sheet; false when the page has no such command.
  bool RunSoftKey(plat::WPARAM wParam) { return OnCommand(wParam, 0); }

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
};

class CCIRecentPage : public CCIPage {
 public:
  ~CCIRecentPage() override;
  CTargetPoint* GetSelection() override;

 protected:
  virtual CRecentTargets& Recent() const = 0;
  // The list's own choice, referenced and share-locked, or null.
  virtual CTargetPoint* ListSelection() = 0;
  // Buttons attached and shown, after the lost traffic entries are dropped.
  void SetUpRecentButtons();
  // A recent button: its entry is held and the sheet closes with OK.
  bool OnRecentButton(int id);
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

  CRecentTargetButtons m_recent;
  // The page's list, fitted above the input panel.
  CListAbovePanel m_listPlace;
  CRecentTarget* m_held = nullptr;  // referenced
};

// Flat distance (metres) from the map view's cursor to a position; unset when either is unset.
double CursorDistance(double longitude, double latitude);
