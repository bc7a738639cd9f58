#include "programs/mventora/MapScreen.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "mapscreen/view/MapBackground.h"
#include "mapscreen/view/ThreadBackground.h"
#include "platform/ui/display/display.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/application/VtxApp.h"
#include "render/mapthread/MapThread.h"

namespace {
// The script's "hold-map": the thread stays in its next step for the rest of
// the run, as a render hung in a system call would. Never freed: the held
// thread waits on it until the process ends.
struct SMapHold {
  std::atomic<bool> asked{false};
  std::mutex lock;
  std::condition_variable changed;
  bool held = false;  // under lock
};

SMapHold& Hold() {
  static auto* hold = new SMapHold;
  return *hold;
}

class CProgramMapThread : public CMapThread {
 public:
  ~CProgramMapThread() override { Stop(); }
  void Step() override {
    if (Hold().asked.load()) StayHeld();
    CMapThread::Step();
  }

 private:
  static void StayHeld() {
    SMapHold& hold = Hold();
    std::unique_lock lock(hold.lock);
    hold.held = true;
    hold.changed.notify_all();
    hold.changed.wait(lock, [] { return false; });
  }
};

struct SMapThread {
  std::unique_ptr<CMapThread> thread;
  std::unique_ptr<CMapThreadBackground> background;
};

SMapThread& Running() {
  static SMapThread running;
  return running;
}
}  // namespace

bool StartMapThread() {
  SMapThread& map = Running();
  if (map.thread) return true;
  if (!plat::IsScreenWatched()) {
    // Terrain and airspaces drawn for nobody would cost most of a fast replay's time.
    Say(L"the \"Map\" thread is not started: no window, script or picture shows the map");
    return true;
  }
  auto thread = std::make_unique<CProgramMapThread>();
  if (thread->Start() < 0) {
    SayError(L"the \"Map\" thread cannot be started: the map is drawn without its background");
    return false;
  }
  map.thread = std::move(thread);
  UpdateMapThreadSettings();
  map.background = std::make_unique<CMapThreadBackground>(*map.thread);
  SetMapBackground(map.background.get());
  GetApp().SetWorker(CVtxApp::Worker::kMap, map.thread.get());
  return true;
}

bool StopMapThread() {
  SMapThread& map = Running();
  if (!map.thread) return true;
  GetApp().SetWorker(CVtxApp::Worker::kMap, nullptr);
  SetMapBackground(nullptr);
  map.background.reset();
  map.thread->Stop();
  const bool stopped = !map.thread->IsAbandoned();
  if (!stopped) KeepAbandonedWorker(map.thread.release());
  map.thread.reset();
  return stopped;
}

CMapThread* ProgramMapThread() { return Running().thread.get(); }

bool HoldMapThread() {
  CMapThread* thread = ProgramMapThread();
  SMapHold& hold = Hold();
  if (!thread) return false;
  if (!hold.asked.exchange(true)) thread->Invalidate(0);  // wakes an idle thread
  std::lock_guard lock(hold.lock);
  return hold.held;
}

void UpdateMapThreadSettings() {
  CMapThread* thread = ProgramMapThread();
  if (!thread) return;
  MapThreadSettings settings;
  if (g_activeUnits) settings.distanceFactor = g_activeUnits->Quantity(EQuantity::Distance).factor;
  thread->SetSettings(settings);
}
