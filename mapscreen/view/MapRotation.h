#pragma once
// Which way the map points, and the automatic zoom that keeps the target in view.
#include <cstdint>

class CGpsFix;
class CTargetDataBase;
class CProjection;

// The angle (radians) that points up on the screen for an orientation
// ("MapOrientation" 1..9); fallback where the orientation has nothing to go by.
double GetMapRotation(const CGpsFix& fix, const CTargetDataBase& target, int32_t orientation, double fallback);

// The factor that brings the target onto the screen with a margin; 1.0 (the
// scale kept) when it cannot tell, including a target without a position.
double AutoZoomFactor(const CProjection& projection, const CGpsFix& fix, const CTargetDataBase& target,
                      int32_t orientation, int32_t width, int32_t height, double metresPerPixel);

// "ScreenDist" after automatic zoom: the factor applied, at most maxZoom, then at least minZoom.
double AutoZoomedDistance(double screenDist, double factor, double minZoom, double maxZoom);
