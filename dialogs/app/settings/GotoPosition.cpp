/*
 * Runs the go-to dialog modally and turns the point picked there into a latitude and longitude.
 */
#include "dialogs/app/settings/GotoPosition.h"

#include "dialogs/waypoint/GotoDlg.h"
#include "platform/ui/message/messages.h"
#include "waypoints/point/TargetPoint.h"
#include "waypoints/target/TargetData.h"

bool PickPositionFromGoto(CWnd* parent, double& latitude, double& longitude) {
  CGotoDlg dialog(&GotoFilter(), parent, kGotoMenuBar);
  if (dialog.DoModal() != plat::IDOK) return false;
  CTargetPoint* point = dialog.GetSelectedPoint();
  if (!point) return false;
  CTargetDataBase target;
  point->FillTarget(&target);
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
  // The outputs are written only when both coordinates are set, so a failed pick leaves the
  // caller's values as they were.
  if (target.latitude == CTargetDataBase::kUnset || target.longitude == CTargetDataBase::kUnset) return false;
  latitude = target.latitude;
  longitude = target.longitude;
  return true;
}
