#pragma once
// The distance circles around the aircraft: nine rings a round step apart.

// The smallest of 0.1, 0.2, 0.5, 1, 2, 5, 10 ... (display units) that is at
// least an eighth of the view's span.
double DistanceCircleStep(double spanDisplayUnits);
