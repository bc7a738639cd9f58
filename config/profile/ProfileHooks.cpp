/*
 * Keeps the process-wide links through which the profile code reaches the task store, the target
 * store and the user. They are atomic, so any thread may set or fetch them, but the stores stay
 * owned by whoever registers them.
 */
#include "config/profile/ProfileHooks.h"

#include <atomic>

#include "core/thread/LogFile.h"

namespace {
std::atomic<IProfileTaskStore*> g_taskStore{nullptr};
std::atomic<IProfileTargetStore*> g_targetStore{nullptr};
std::atomic<ProfileNotice> g_notice{nullptr};
std::atomic<int32_t> g_histSize{-1};
}  // namespace

void SetProfileTaskStore(IProfileTaskStore* store) { g_taskStore.store(store); }
IProfileTaskStore* GetProfileTaskStore() { return g_taskStore.load(); }
void SetProfileTargetStore(IProfileTargetStore* store) { g_targetStore.store(store); }
IProfileTargetStore* GetProfileTargetStore() { return g_targetStore.load(); }
void SetProfileNotice(ProfileNotice notice) { g_notice.store(notice); }

void TellUser(const std::wstring& text) {
  // Loaded once, so the pointer tested is also the one called.
  if (const ProfileNotice notice = g_notice.load()) {
    notice(text);
  } else {
    LogWrite(text);
  }
}

void SetHistSizeSetting(int32_t points) { g_histSize.store(points); }
int32_t GetHistSizeSetting() { return g_histSize.load(); }
