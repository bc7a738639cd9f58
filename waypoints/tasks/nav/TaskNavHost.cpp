/*
 * Keeps the registered host and question hook in atomics, each null until set.
 */
#include "waypoints/tasks/nav/TaskNavHost.h"

#include <atomic>

namespace {
std::atomic<ITaskNavHost*> g_host{nullptr};
std::atomic<TaskQuestionHook> g_question{nullptr};
}  // namespace

void SetTaskNavHost(ITaskNavHost* host) { g_host.store(host); }
ITaskNavHost* GetTaskNavHost() { return g_host.load(); }

void SetTaskQuestionHook(TaskQuestionHook hook) { g_question.store(hook); }

bool AskTaskQuestion(const std::wstring& text) {
  // One load, so the hook tested is the hook called.
  const TaskQuestionHook hook = g_question.load();
  return hook && hook(text);
}
