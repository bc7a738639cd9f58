/*
 * Draws the warned airspaces only when the pass counts at least one, reading the counters under
 * the array lock. The result tells whether there are warnings at all, not whether one lies in
 * view.
 */
#include "airspace/draw/WarnedLayer.h"

#include "airspace/draw/AirspaceMapDraw.h"
#include "airspace/enum/AirspaceEnum.h"
#include "airspace/warning/WarningStep.h"

bool CWarnedAirspaceLayer::DrawWarned(CCanvas& canvas, const double viewBox[4], const CProjection& projection,
                                      CMapPage* page, CPointArray& points) {
  CAirspaceEnum* airspaces = m_pass.TakeAirspaceEnum();
  if (!airspaces) return false;
  airspaces->LockArray();
  const bool warned = airspaces->warning.warnedCount > 0 || airspaces->warning.passWarnedCount > 0;
  airspaces->UnlockArray();
  if (warned) {
    const CGeoBox view{viewBox[0], viewBox[1], viewBox[2], viewBox[3]};
    DrawWarnedAirspaces(*airspaces, canvas, view, projection, page, points);
  }
  airspaces->Release();
  return warned;
}
