#pragma once
// The side view's airspaces: the database's airspaces around the cut line,
// each cut along it (at most 10 spans an airspace).
#include "mapscreen/items/side/SideViewAirspaces.h"

class CAirspaceContainer;

class CSideViewCut : public ISideViewAirspaces {
 public:
  explicit CSideViewCut(CAirspaceContainer& database) : m_database(database) {}
  void CutLine(double lon1, double lat1, double lon2, double lat2, const CMapPage& page,
               std::vector<SSideSpan>& spans) override;

 private:
  CAirspaceContainer& m_database;
};
