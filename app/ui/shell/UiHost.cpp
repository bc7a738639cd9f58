#include "app/ui/shell/UiHost.h"

#include <atomic>

namespace {

std::atomic<CUiHost*> g_host{nullptr};

}  // namespace

void SetUiHost(CUiHost* host) { g_host = host; }
CUiHost* GetUiHost() { return g_host; }
