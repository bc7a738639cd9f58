/*
 * Tests one item against the filter: null is refused first, a disabled filter then accepts, and
 * otherwise a hidden type, class or source file refuses.
 */
#include "airspace/enum/AirspaceFilter.h"

#include <algorithm>

#include "airspace/item/AirspaceItem.h"

bool CAirspaceFilter::Accept(const CAirspaceItem* item) const {
  if (!item) return false;
  if (!enabled) return true;
  // A type outside 0 to 15 has no bit here, so it passes this test.
  if (item->type >= 0 && item->type < 16 && (hiddenTypes >> item->type & 1)) return false;
  if (item->airspaceClass >= 0 && item->airspaceClass < 8 && (hiddenClasses >> item->airspaceClass & 1)) return false;
  return std::find(hiddenFiles.rbegin(), hiddenFiles.rend(), item->fileIndex) == hiddenFiles.rend();
}
