/*
 * Packs the tap's plain numbers into a box and a point and returns a new enumeration for them.
 */
#include "airspace/draw/TapAirspaces.h"

#include "airspace/enum/AirspaceEnum.h"

CItfEnum* CreateTapAirspaces(const double tapBox[4], double longitude, double latitude) {
  const CGeoBox box{tapBox[0], tapBox[1], tapBox[2], tapBox[3]};
  const CGeoPoint point{longitude, latitude};
  return CreateViewAirspaceEnum(box, &point);
}
