/*
 * Holds the registered host in an atomic pointer, never deleting it, and supplies a non-null
 * instance for resources.
 */
#include "app/ui/shell/UiHost.h"

#include <atomic>

#include "platform/ui/app/win_app.h"

namespace {

std::atomic<CUiHost*> g_host{nullptr};

}  // namespace

void SetUiHost(CUiHost* host) { g_host = host; }

void* ProgramResources() {
  static int processTable = 0;
  void* app = AfxGetResourceHandle();
  return app ? app : &processTable;
}
CUiHost* GetUiHost() { return g_host; }
