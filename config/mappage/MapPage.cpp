/*
 * Ties a page's owned items, their drawing order and the cached terrain colours to the page's
 * lifetime. The two renderer hooks are shared by all pages and may be null, so each is loaded
 * once, tested and then called.
 */
#include "config/mappage/MapPage.h"

#include <atomic>

#include "config/items/MapSym.h"

namespace {
std::atomic<CMapPage::ColourTableFree> g_colourTableFree{nullptr};
std::atomic<CMapPage::PaletteSelector> g_paletteSelector{nullptr};
}  // namespace

void CMapPage::SetColourTableFree(ColourTableFree free) { g_colourTableFree.store(free); }

void CMapPage::SetPaletteSelector(PaletteSelector select) { g_paletteSelector.store(select); }

void CMapPage::SelectTerrainPalette() {
  if (const PaletteSelector select = g_paletteSelector.load()) select(*this);
  // Set after the selector has run, and also when there is none, so the rebuild mark stands in
  // both cases.
  paletteGeneration = 256;
}

CMapPage::CMapPage() = default;

CMapPage::~CMapPage() {
  ReleaseItems();
  FreeTerrainColours();
}

CMapSym* CMapPage::FindSym(int32_t id) const {
  for (CMapSym* item : items) {
    if (item && item->id == id) return item;
  }
  return nullptr;
}

void CMapPage::AddItem(CMapSym* item) {
  // The index is the size before the append, so the first item gets 0. Sixteen bits limit a page
  // to 65536 items.
  order.push_back(static_cast<uint16_t>(items.size()));
  items.push_back(item);
}

void CMapPage::ReleaseItems() {
  for (CMapSym* item : items) ItfSafeRelease(item);
  items.clear();
  order.clear();
  symbolCount = 0;
}

void CMapPage::FreeTerrainColours() {
  if (colourTable) {
    const ColourTableFree free = g_colourTableFree.load();
    if (free) free(colourTable);
    colourTable = nullptr;
  }
  paletteGeneration = 256;
}
