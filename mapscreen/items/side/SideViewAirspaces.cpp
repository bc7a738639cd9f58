/*
 * Holds the registered airspace source in an atomic pointer, null until one is set.
 */
#include "mapscreen/items/side/SideViewAirspaces.h"

#include <atomic>

namespace {
std::atomic<ISideViewAirspaces*> g_source{nullptr};
}  // namespace

void SetSideViewAirspaces(ISideViewAirspaces* source) { g_source = source; }
ISideViewAirspaces* GetSideViewAirspaces() { return g_source; }
