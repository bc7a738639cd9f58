#pragma once
// The terrain colours of a map page, kept with the page: made at first use,
// freed with the page. The "Map" thread and the mini map colour with the same
// table, rebuilt once when the page's scheme changes.
class CMapPage;
class CTerrainColours;

// Safe from any thread; the page must outlive the use.
CTerrainColours& PageTerrainColours(const CMapPage& page);
