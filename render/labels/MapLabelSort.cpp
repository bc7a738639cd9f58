/*
 * Puts labels in the order in which later passes take them, so the foremost get the space first.
 */
#include <algorithm>

#include "render/labels/MapLabel.h"

bool CompareMapLabels(const CMapLabel& a, const CMapLabel& b) {
  if (a.source != b.source) return a.source < b.source;
  // The class is the high byte and outweighs importance: 0x3C00 sorts before 0x32FF.
  const uint16_t ka = static_cast<uint16_t>(a.kind), kb = static_cast<uint16_t>(b.kind);
  if (ka != kb) return ka > kb;
  return a.text < b.text;
}

void SortMapLabels(std::vector<CMapLabel>& labels) {
  std::stable_sort(labels.begin(), labels.end(), CompareMapLabels);
}
