#pragma once
// What only a NOTAM area carries: its number, place, code and qualifiers, its
// texts and its times. Kept beside the item (most airspaces have none), made
// by the item's first write of a NOTAM field, from the pool.
#include <string>

#include "airspace/item/AirspaceTypes.h"
#include "core/memory/PoolObject.h"

struct CAirspaceNotam : public CPoolObject<CAirspaceNotam> {
  std::wstring id;
  std::wstring attributeText;
  std::wstring text;
  double end = airspace::kNoValue;
  double start = airspace::kNoValue;
  double issued = airspace::kNoValue;
  int32_t attribute = airspace::kNoValueInt;
  int days = 2048;
  int qualifierA = 0;
  int qualifierB = 0;
  int qualifierC = 0;
  char location[4] = {0, 0, 0, 0};
  char code[4] = {0, 0, 0, 0};
  uint8_t firWide = 0;
};
