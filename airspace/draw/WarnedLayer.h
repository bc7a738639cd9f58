#pragma once
// The map view's layer of warned airspaces: the items in warning state of the
// warning pass's current enumeration.
#include "core/geo/PointArray.h"
#include "mapscreen/view/AirspaceLayer.h"

class CAirspaceWarningStep;

class CWarnedAirspaceLayer : public IWarnedAirspaceLayer {
 public:
  explicit CWarnedAirspaceLayer(CAirspaceWarningStep& pass) : m_pass(pass) {}
  bool DrawWarned(CCanvas& canvas, const double viewBox[4], const CProjection& projection, CMapPage* page,
                  CPointArray& points) override;

 private:
  CAirspaceWarningStep& m_pass;
};
