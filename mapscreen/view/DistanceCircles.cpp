/*
 * Climbs from 0.1 to the first round step that suffices: a span of 30 asks for 3.75 and gets 5.
 */
#include "mapscreen/view/DistanceCircles.h"

double DistanceCircleStep(double spanDisplayUnits) {
  const double wanted = spanDisplayUnits / 8;
  double step = 0.1;
  // 0.1, 0.2, 0.5, 1, ...: alternately doubled, multiplied by 2.5 and doubled.
  for (int i = 0; step < wanted - 1e-9 && i < 60; ++i) step *= (i % 3 == 1) ? 2.5 : 2.0;
  return step;
}
