/*
 * Keeps the current background source in one atomic pointer; the source's lifetime is managed
 * elsewhere.
 */
#include "mapscreen/view/MapBackground.h"

#include <atomic>

namespace {
std::atomic<IMapBackground*> g_background{nullptr};
}

void SetMapBackground(IMapBackground* source) { g_background.store(source); }
IMapBackground* GetMapBackground() { return g_background.load(); }

int GetMapRenderState() {
  // Loaded once, so the null test and the call use the same pointer.
  IMapBackground* source = g_background.load();
  return source ? source->GetRenderState() : 0;
}
