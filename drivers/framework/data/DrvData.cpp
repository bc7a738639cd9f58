/*
 * Keeps the library's one registered codec and decides which task points have a position, so that
 * empty ones can be dropped from a declaration.
 */
#include "drivers/framework/data/DrvData.h"

#include <algorithm>
#include <cmath>

namespace {
IDrvDataCodec* g_codec = nullptr;
}

void SetDrvDataCodec(IDrvDataCodec* codec) { g_codec = codec; }
IDrvDataCodec* GetDrvDataCodec() { return g_codec; }

bool DrvPointHasPosition(const CDrvTaskPoint& point) {
  // About 64 m on the ground. Both coordinates must be below it to count as empty, so a point on
  // the equator at 10°E stays.
  constexpr double kNone = 1e-5;  // radians: below the text's resolution
  const auto set = [](double v) { return std::isfinite(v) && std::fabs(v) < 1000; };  // not the unset -16384
  return set(point.latitude) && set(point.longitude) &&
         (std::fabs(point.latitude) >= kNone || std::fabs(point.longitude) >= kNone);
}

void CDrvDeclaration::DropPointsWithoutPosition() {
  // Without this an empty list would give the erase below an invalid range.
  if (points.size() <= 2) return;
  points.erase(std::remove_if(points.begin() + 1, points.end() - 1,
                              [](const CDrvTaskPoint& p) { return !DrvPointHasPosition(p); }),
               points.end() - 1);
}
