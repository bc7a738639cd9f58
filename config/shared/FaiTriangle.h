#pragma once
// The FAI triangle rule with the settings' distance and leg factors: below
// "FaiDist" every leg must be at least "Fac28" of the total; from it on every
// leg between "Fac25" and "Fac45".

struct FaiPoint {
  float lon;  // radians
  float lat;
};

// total receives the sum of the three legs in metres in every case.
bool IsFaiTriangle(const FaiPoint& p1, const FaiPoint& p2, const FaiPoint& p3, double& total);
