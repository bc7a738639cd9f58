/*
 * Looks for the smallest straight shift that takes a block of texts off the marks it covers. The
 * mark edges supply the candidate places, and each is tested against the screen, the marks and the
 * other items before it may replace the best one so far.
 */
#include "mapscreen/symbols/ClearPlace.h"

#include <cstdlib>
#include <limits>

namespace {

bool Overlap(const plat::RECT& a, const plat::RECT& b) {
  // Strict comparisons: rectangles that merely share an edge do not overlap, so a block moved
  // flush against a mark counts as clear.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool CoversAny(const plat::RECT& block, const std::vector<plat::RECT>& rects) {
  for (const plat::RECT& r : rects)
    if (Overlap(block, r)) return true;
  return false;
}

plat::RECT Moved(const plat::RECT& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

bool Inside(const plat::RECT& r, const plat::RECT& bounds) {
  return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right && r.bottom <= bounds.bottom;
}

}  // namespace

plat::POINT ClearPlaceShift(const SClearPlaceInput& in) {
  if (!CoversAny(in.block, in.marks)) return {0, 0};
  const plat::RECT& b = in.block;
  plat::POINT best{0, 0};
  int bestDistance = std::numeric_limits<int>::max();
  const auto consider = [&](int dx, int dy) {
    const plat::RECT moved = Moved(b, dx, dy);
    const int distance = std::abs(dx) + std::abs(dy);
    // A candidate must be strictly nearer to win, so on a tie the earlier one stays, for one mark
    // below before above.
    if (distance >= bestDistance || !Inside(moved, in.bounds) || CoversAny(moved, in.marks) ||
        CoversAny(moved, in.others))
      return;
    best = {dx, dy};
    bestDistance = distance;
  };
  // Each mark offers the places that just clear it; one of them may clear the rest.
  for (const plat::RECT& m : in.marks) {
    consider(0, m.bottom - b.top);
    consider(0, m.top - b.bottom);
    // With away at 1, a block left of 100 and a mark right of 120, dx is 20 and the block starts
    // exactly at 120.
    consider(in.away > 0 ? m.right - b.left : m.left - b.right, 0);
  }
  return best;
}
