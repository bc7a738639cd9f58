/*
 * Holds one atomic pointer that is never null, so callers use the services unchecked.
 */
#include "input/fix/FixServices.h"

#include <atomic>

namespace {
CFixServices g_none;
std::atomic<CFixServices*> g_services{&g_none};
}  // namespace

void SetFixServices(CFixServices* services) { g_services.store(services ? services : &g_none); }

CFixServices& GetFixServices() { return *g_services.load(); }
