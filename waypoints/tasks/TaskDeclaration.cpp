#include "waypoints/tasks/TaskDeclaration.h"

#include <atomic>

namespace {
// Set at start-up, before any dialog; read on the UI thread.
std::atomic<TaskDeclarationHook> g_hook{nullptr};
}  // namespace

void SetTaskDeclarationHook(TaskDeclarationHook hook) { g_hook = hook; }

intptr_t DeclareTask(plat::HWND parent, CNamedTask& task) {
  const TaskDeclarationHook hook = g_hook.load();
  return hook ? hook(parent, task) : -1;
}
