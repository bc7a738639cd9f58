#pragma once
// The values of an airspace the pilot may change, as its file gave them: what
// the ".user" file matches its records on. An item keeps its own copy only
// once they are changed (most never are); until then they are its own fields.
#include <cstdint>
#include <string>

#include "airspace/item/AirspaceTypes.h"
#include "core/memory/PoolObject.h"

struct CAirspaceSource : public CPoolObject<CAirspaceSource> {
  int type = 0;
  int airspaceClass = 0;
  int lowerRef = 0;
  int upperRef = 0;
  // Whole metres, or -16384.
  int lower = airspace::kNoValueInt;
  int upper = airspace::kNoValueInt;
  int32_t frequency = airspace::kNoValueInt;
  std::wstring stationName;
};
