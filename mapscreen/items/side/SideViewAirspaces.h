#pragma once
// What the side view needs of the airspaces: the spans a straight line cuts
// out of the visible ones. The airspace module comes after the map screen, so
// start-up registers its source.
#include <string>
#include <vector>

class CMapPage;

struct SSideSpan {
  int category = 0;
  float upper = 0;   // metres; 100000 and above: above the ground
  float lower = 0;
  float from = 0;    // fractions of the line, 0 to 1
  float to = 0;
  std::wstring label;  // the airspace's name, "NOTAM" for one
  bool first = false;  // the first span of its airspace (its label goes there)
};

class ISideViewAirspaces {
 public:
  virtual ~ISideViewAirspaces() = default;
  // The spans of the line (lon1, lat1) - (lon2, lat2), radians, of each airspace
  // the page shows at full scale, from the last airspace to the first.
  virtual void CutLine(double lon1, double lat1, double lon2, double lat2, const CMapPage& page,
                       std::vector<SSideSpan>& spans) = 0;
};

void SetSideViewAirspaces(ISideViewAirspaces* source);
ISideViewAirspaces* GetSideViewAirspaces();
