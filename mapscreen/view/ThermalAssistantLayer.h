#pragma once
// The thermal assistant's overlay: the climb of each fix of the last full
// turn as a coloured dot on a ring around the own aircraft, in the direction
// the glider was flying there, and an arrow towards the best lift as long as
// the climb varied around the circle. Drawn only once a circle's climb varied
// more than "VarioAutoPopup". UI thread.
#include <cstdint>
#include <vector>

#include "platform/os/types.h"

class CCanvas;
class CMapPage;
class CGpsFix;
struct TracePoint;

struct SThermalDot {
  plat::POINT centre{0, 0};
  int radius = 0;
  double climb = 0;  // m/s
};

// The points of the last full turn (the newest back until the track has
// turned a whole circle), oldest first.
std::vector<TracePoint> LastFullTurn(const std::vector<TracePoint>& newestLast);
// The dots on the ring of that radius around the centre; rotation: the map's.
std::vector<SThermalDot> ThermalDots(const std::vector<TracePoint>& turn, plat::POINT centre, int ringRadius,
                                     int maxDot, int baseDot, double rotation);
// Percent of the ring radius the best-lift arrow reaches: 40 per m/s of the
// last circle's climb deviation, at most 80, none below 20.
int BestLiftArrowPercent(double deviation);

// With the program's assistant, trace and polar; nothing unless its overlay is shown.
void DrawThermalAssistant(CCanvas& canvas, const plat::RECT& view, const CMapPage& page, const CGpsFix& fix,
                          double rotation);
