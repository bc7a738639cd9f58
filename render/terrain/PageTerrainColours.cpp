#include "render/terrain/PageTerrainColours.h"

#include <mutex>

#include "config/mappage/MapPage.h"
#include "render/terrain/TerrainColours.h"

namespace {

std::mutex g_attachLock;  // guards the pages' table pointers while one is attached

void FreeColours(void* table) { delete static_cast<CTerrainColours*>(table); }

}  // namespace

CTerrainColours& PageTerrainColours(const CMapPage& page) {
  std::lock_guard<std::mutex> lock(g_attachLock);
  // The page holds its table as a cache: attaching it does not change the page.
  CMapPage& cache = const_cast<CMapPage&>(page);
  if (!cache.colourTable) {
    CMapPage::SetColourTableFree(&FreeColours);
    cache.colourTable = new CTerrainColours;
  }
  return *static_cast<CTerrainColours*>(cache.colourTable);
}
