/*
 * Keeps the registered airspace actions in an atomic pointer, null until one is set.
 */
#include "mapscreen/view/AirspaceActions.h"

#include <atomic>

namespace {
std::atomic<IAirspaceActions*> g_actions{nullptr};
}

void SetAirspaceActions(IAirspaceActions* actions) { g_actions.store(actions); }
IAirspaceActions* GetAirspaceActions() { return g_actions.load(); }
