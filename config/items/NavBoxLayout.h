#pragma once
// Flows navboxes across an area in rows from the bottom left, as the map
// view asks when a page's "AutoPlaceNavBoxes" is set. UI thread only.
#include <cstdint>

#include "platform/os/types.h"

class CMapSym;
class CMapPage;

// The map view's current size, registered by the map view.
using MapViewSizeSource = bool (*)(int32_t& width, int32_t& height);
void SetMapViewSizeSource(MapViewSizeSource source);
// False without a map view.
bool GetMapViewSize(int32_t& width, int32_t& height);

// False without a map view; else the area is its size and the
// cursor starts at the bottom left.
bool BeginNavBoxLayout();
void BeginNavBoxLayoutForArea(int32_t width, int32_t height);
// Places the item at the cursor (a new row when it does not fit) and moves on.
void PlaceNextNavBox(CMapSym& item);
// A one-time request: clears the page's "AutoPlaceNavBoxes" and flows its
// visible navboxes across the map view. Only map pages 0 and 1.
void ArrangeNavBoxes(int32_t pageIndex);
// The same over an area of that size (the view that is being laid out).
void ArrangeNavBoxesIn(int32_t pageIndex, int32_t width, int32_t height);
// Flows the page's visible navboxes across the area (its "AutoPlaceNavBoxes" kept).
void FlowNavBoxes(CMapPage& page, int32_t width, int32_t height);
// A place for the item inside the area where it covers no other visible
// navbox of the page: its own place when free, else the lowest, then
// leftmost free one. False when the area has none.
bool FindFreeNavBoxPlace(const CMapPage& page, const CMapSym& item, int32_t width, int32_t height, plat::POINT& at);
