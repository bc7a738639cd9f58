#pragma once
// The details of one waypoint before flying to it, following the fix, with
// its CUPX pictures paged by "<<" and ">>"; "Edit" opens the point edit
// dialog on the same point and "Goto" makes it the navigation target (the
// dialog then ends with 6, which the go-to dialog takes as its own OK).
//
// Use (the point share-locked by the caller; the dialog drops that lock, so
// the caller only releases its reference afterwards):
//   CWpDetailDlg details(parent, point);
//   if (details.DoModal() == kWpDetailGoto) ...
#include <cstdint>

#include "app/ui/dialogs/VtxDialog.h"
#include "config/shared/ChoiceTexts.h"
#include "core/objects/SyncObj.h"
#include "dialogs/waypoint/detail/WpDetailView.h"
#include "input/fix/GpsFix.h"
#include "input/reader/FixListener.h"
#include "waypoints/point/WpItem.h"

class CWpBase;

inline constexpr int kWpDetailGoto = 6;
inline constexpr int32_t kWpDetailMenuBar = 258;
inline constexpr int kWpDetailViewId = 1230;
inline constexpr int kWpDetailEditId = 1289;
inline constexpr int kWpDetailPictureNameId = 1290;
inline constexpr int kWpDetailPreviousCommand = 1213;
inline constexpr int kWpDetailNextCommand = 1214;
inline constexpr int kWpDetailGotoCommand = 30106;
inline constexpr int32_t kNearestLandableDetails = 30124;
inline constexpr int32_t kNearestAirfieldDetails = 30125;
inline constexpr int32_t kTargetDetails = 30127;

class CWpDetailDlg : public CVtxDialog, public CFixListener {
 public:
  CWpDetailDlg(CWnd* parent, CWpBase* point);
  ~CWpDetailDlg() override;

  CWpDetailView& View() { return m_view; }
  const CWpItem& Copy() const { return m_copy; }

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  void OnFix(const CGpsFix& fix) override;
  void OnValue(double) override {}

 private:
  void TakeCopy();
  void UpdateStepKeys();
  void OnFixUpdate();
  void Redraw();
  void Edit();

  CWpBase* m_point;
  CWpItem m_copy;
  CWpDetailView m_view;
  CGpsFix m_currentFix;
  CGpsFix m_latestFix;
  CCritSec m_fixLock;
  UpdateStamp m_refresh;
  bool m_listening = false;
};

// The waypoint list's selected point in its details: true when the pilot
// chose Goto there (nothing else done); false otherwise, the list then set to
// select the point again by its name (which the details may have changed) at
// its next refill. Nothing happens without a map view or a waypoint selected.
class CWaypointListCtrl;
bool ShowSelectedDetails(CWnd* parent, CWaypointListCtrl& list);

// The point becomes the map's navigation target (taken under its shared lock).
void GoToPoint(CWpBase* point);

// The frame's details of the nearest landable point (30124), the nearest
// airfield (30125) and the navigation target when it is a waypoint (30127);
// nothing when there is no such point.
void RunPointDetailsCommand(CWnd* parent, int32_t command);

void RegisterWpDetailTemplates();
