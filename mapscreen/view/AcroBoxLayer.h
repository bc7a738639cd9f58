#pragma once
// The aerobatic box on the map: its axis line, its outline and the point of
// the outline nearest the glider, in the warned airspaces' style. UI thread.
#include "flight/assist/AcroBox.h"

class CCanvas;
class CPenBrush;
class CProjection;

// False when the box is not built yet (nothing drawn).
bool DrawAcroBox(CCanvas& canvas, const CProjection& projection, const CAcroBox::SState& box, const CPenBrush& style,
                 int markerSize);
