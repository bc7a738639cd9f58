/*
 * Keeps the registered services in an atomic pointer; null selects the do-nothing default, so
 * callers need no check.
 */
#include "flight/computer/FlightServices.h"

#include <atomic>

namespace {
CFlightServices g_none;
std::atomic<CFlightServices*> g_services{&g_none};
}  // namespace

void SetFlightServices(CFlightServices* services) { g_services = services ? services : &g_none; }
CFlightServices& GetFlightServices() { return *g_services.load(); }
