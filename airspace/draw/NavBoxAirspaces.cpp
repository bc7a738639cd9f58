/*
 * Copies the nearest airspace of the warning pass into a plain record, so that the navbox keeps
 * neither a lock nor a reference.
 */
#include "airspace/draw/NavBoxAirspaces.h"

#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceTypes.h"
#include "airspace/warning/WarningStep.h"

bool CNavBoxAirspaces::GetNearest(bool vertical, NavAirspace& out) {
  CAirspaceEnum* airspaces = m_pass.TakeAirspaceEnum();
  if (!airspaces) return false;
  airspaces->LockArray();
  const CAirspaceEnum::CWarningState state = airspaces->warning;
  airspaces->UnlockArray();
  CAirspaceItem* item = vertical ? airspaces->GetNearestAboveBelow() : airspaces->GetNearest();
  if (item) {
    out.name = item->GetDisplayName();
    out.notam = item->type == airspace::kTypeNotam;
    out.insideHorizontally = (item->horizontalFlags & 1) != 0;
    out.insideVertically = (item->verticalFlags & 1) != 0;
    out.distance = vertical ? -16384.0 : state.nearestOutsideDistance;
    out.bearing = vertical ? state.aboveBelowBearing : state.nearestOutsideBearing;
    out.vertical = vertical ? state.aboveBelowDistance : item->verticalDistance;
    // The lock is given back before the reference, since the item may not outlive its last
    // reference.
    item->Unlock(ITF_LOCK_SHARED);
    item->Release();
  }
  airspaces->Release();
  // The pointer is only compared with null here; its reference is already gone and it must not be
  // followed.
  return item != nullptr;
}
