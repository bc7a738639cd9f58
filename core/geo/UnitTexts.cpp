/*
 * Routes texts through one atomically stored lookup, read once per call so that test and use
 * agree.
 */
#include "core/geo/UnitTexts.h"

#include <atomic>

namespace {
std::atomic<UnitTextLookup> s_lookup{nullptr};
}

void SetUnitTextLookup(UnitTextLookup lookup) { s_lookup.store(lookup); }

std::wstring UnitText(int textId, const wchar_t* english) {
  const UnitTextLookup lookup = s_lookup.load();
  return lookup ? lookup(textId, english) : std::wstring(english);
}
