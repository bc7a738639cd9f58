#pragma once
// The distance optimiser's results on the map: the best open route with the
// pilot's number of turn points, the best triangle, and the FAI area along
// one side of that triangle (the pilot turns it from side to side). The
// optimiser lies beyond the map screen: start-up gives its results through
// the source below. UI thread.
#include <cstdint>
#include <vector>

class CCanvas;
class CFaiArea;
class CMapPage;
class CProjection;

struct SOptimizedFlight {
  struct SPlace {
    double lon = 0, lat = 0;  // radians
  };
  std::vector<SPlace> route;  // first to last point
  bool hasTriangle = false;
  SPlace triangle[3];
  double trianglePerimeter = 0;  // m
  double triangleShape = 0;      // area over the longest side squared
};

class IOptimizedFlightSource {
 public:
  virtual ~IOptimizedFlightSource() = default;
  virtual bool GetOptimizedFlight(SOptimizedFlight& out) = 0;
};

void SetOptimizedFlightSource(IOptimizedFlightSource* source);
IOptimizedFlightSource* GetOptimizedFlightSource();

// The side of the FAI area: a flat triangle (shape below 0.15) puts it along
// the route's ends, in the order the two-side counter picks; otherwise along
// side k (counter modulo 3) of the triangle, on the side of its third corner.
// The counters come back reduced. False (area reset) without a triangle of
// more than 20 km.
bool PlaceFaiArea(CFaiArea& area, const SOptimizedFlight& flight, int32_t& twoSides, int32_t& threeSides);

// Route, triangle and FAI area as the page shows them.
void DrawOptimizedFlight(CCanvas& canvas, const CProjection& projection, const CMapPage& page,
                         const SOptimizedFlight& flight);
// The same with the registered source's results and the settings' side counters.
void DrawOptimizedFlightLayer(CCanvas& canvas, const CProjection& projection, const CMapPage& page);
// The FAI area the last frame drew holds the place (radians): a tap there turns it.
bool FaiAreaShownAt(double longitude, double latitude);
