#include "programs/mventora/MapScreen.h"

#include <memory>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "mapscreen/view/MapBackground.h"
#include "mapscreen/view/ThreadBackground.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/application/VtxApp.h"
#include "render/mapthread/MapThread.h"

namespace {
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
  auto thread = std::make_unique<CMapThread>();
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

void UpdateMapThreadSettings() {
  CMapThread* thread = ProgramMapThread();
  if (!thread) return;
  MapThreadSettings settings;
  if (g_activeUnits) settings.distanceFactor = g_activeUnits->Quantity(EQuantity::Distance).factor;
  thread->SetSettings(settings);
}
