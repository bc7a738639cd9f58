/*
 * Holds one process-wide percentage; relaxed order is enough because no other data is published
 * with it.
 */
#include "input/reader/ReplayProgress.h"

#include <atomic>

namespace {
std::atomic<int32_t> g_progress{0};
}

void SetReplayProgress(int32_t percent) { g_progress.store(percent, std::memory_order_relaxed); }
int32_t GetReplayProgress() { return g_progress.load(std::memory_order_relaxed); }
