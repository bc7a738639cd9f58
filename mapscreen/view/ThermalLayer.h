#pragma once
// The newest thermals on the map: up to ten that lie in the view, each a
// marker in the polar's colour of its climb. UI thread; the list is copied
// under its own lock.
#include <vector>

#include "platform/os/types.h"

class CCanvas;
class CProjection;
class CThermalList;
class CGliderPolar;

// viewBox: west, north, east, south (radians). The number of markers drawn;
// each marker's box is added to marks when given.
int DrawThermalLayer(CCanvas& canvas, const CProjection& projection, const double viewBox[4],
                     const CThermalList& thermals, const CGliderPolar& polar,
                     std::vector<plat::RECT>* marks = nullptr);
