/*
 * Holds one pending request: a newer one replaces it, and the exchange takes and clears it in one
 * atomic step.
 */
#include "input/source/CycleEndRequest.h"

#include <atomic>

namespace {
std::atomic<int32_t> g_request{-1};
}

void RequestCycleEnd(int32_t type) { g_request.store(type); }
int32_t TakeCycleEndRequest() { return g_request.exchange(-1); }
