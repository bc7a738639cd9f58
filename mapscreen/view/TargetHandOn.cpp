#include "mapscreen/view/TargetHandOn.h"

#include <atomic>

#include "flight/target/TargetThread.h"
#include "mapscreen/view/InstrumentLink.h"

namespace {
// Set and cleared by the thread's owner while the view runs; read on the UI thread.
std::atomic<CTargetThread*> g_thread{nullptr};
}  // namespace

void SetViewTargetThread(CTargetThread* thread) { g_thread.store(thread); }
CTargetThread* GetViewTargetThread() { return g_thread.load(); }

void HandTargetOn(const CGpsFix& fix, const CTargetDataBase& target) {
  if (CTargetThread* thread = g_thread.load()) thread->SetTarget(target);
  instrument_link::SendTarget(fix, target);
}
