#include "render/canvas/OffsetPolygon.h"

#include <polyclipping/clipper.hpp>

#include <cstdlib>

namespace {

size_t NearestVertex(const ClipperLib::Path& ring, const plat::POINT& to) {
  size_t best = 0;
  long long bestDistance = -1;
  for (size_t k = 0; k < ring.size(); ++k) {
    const long long d = std::llabs(ring[k].X - to.x) + std::llabs(ring[k].Y - to.y);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

}  // namespace

int OffsetPolygon(CPointArray& points, int count, int delta) {
  const int n = std::min<int>(count, static_cast<int>(points.size()));
  if (n <= 0) return 0;
  ClipperLib::Path input;
  input.reserve(n);
  for (int i = 0; i < n; ++i) input.emplace_back(points[i].x, points[i].y);
  ClipperLib::CleanPolygon(input, 0.5);
  ClipperLib::Paths simple;
  ClipperLib::SimplifyPolygon(input, simple, ClipperLib::pftEvenOdd);
  if (simple.empty()) return n;
  if (simple.front().size() < 3) return 0;
  ClipperLib::ClipperOffset offset(2.0, 0.25);
  offset.AddPaths(simple, ClipperLib::jtSquare, ClipperLib::etClosedPolygon);
  ClipperLib::Paths rings;
  offset.Execute(rings, delta);
  size_t total = n;
  for (const auto& ring : rings)
    if (!ring.empty()) total += ring.size() + 2;
  if (points.size() < total) points.resize(total);
  size_t at = n;
  const plat::POINT first = points[0];
  for (const auto& ring : rings) {
    if (ring.empty()) continue;
    const size_t start = NearestVertex(ring, first);
    for (size_t k = 0; k <= ring.size(); ++k) {
      const auto& p = ring[(start + k) % ring.size()];
      points[at++] = plat::POINT{static_cast<plat::LONG>(p.X), static_cast<plat::LONG>(p.Y)};
    }
    points[at++] = first;
  }
  return static_cast<int>(at);
}
