#pragma once
// The "Target" thread: the slow checks of each fix that must not hold up the
// Reader: the traffic and weather-station upkeep, the nearest landable
// point, the altitude-approach
// notice, the checks later libraries add (airspace warnings), the gear
// warnings, then the checks added to run last (the flight-distance optimiser).
//
// Shared state: OnFix (Reader thread) copies the fix under the data lock and
// sets the new-fix flag; everything else runs on the thread itself.
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/thread/WorkerThread.h"
#include "input/fix/GpsFix.h"
#include "input/reader/FixListener.h"

class CRadarContainer;
class CWpEnumMid;

// One check of the thread, run with the working copy of each new fix.
class CTargetCheck {
 public:
  virtual ~CTargetCheck() = default;
  virtual void OnTargetFix(const CGpsFix& fix) = 0;
  // A refresh asked from the UI (RequestRefresh), with the last working fix.
  virtual void OnTargetRefresh(const CGpsFix& fix) {}
};

class CTargetThread : public CWorkerThread, public CFixListener {
 public:
  static constexpr int kPriority = 4;  // below normal
  // A new fix wakes the thread; without one it looks again after this long.
  static constexpr uint32_t kIdleMs = 5000;

  // traffic: the container whose per-fix pass runs first; none for no traffic.
  explicit CTargetThread(CRadarContainer* traffic);
  ~CTargetThread() override;

  enum CheckStage { kBeforeGear, kAfterGear };
  // Before Start: the checks of a stage run in the order added.
  void AddCheck(CTargetCheck* check, CheckStage stage = kBeforeGear) {
    (stage == kBeforeGear ? m_checks : m_lastChecks).push_back(check);
  }

  void OnFix(const CGpsFix& fix) override;
  void OnValue(double) override {}
  void Step() override;
  bool CanBoost() override { return true; }

  // Runs the checks of a new fix now; false when there was none (tests, and
  // a program that steps the thread's work itself).
  bool RunOnce();
  int GetPassCount() const { return m_passes.load(); }
  // Asks the thread to run every check's refresh at its next step (even
  // while paused for a dialog) and waits for it, polling every 100 ms, at
  // most 10 s; false when it did not answer (the request is then dropped).
  bool RequestRefresh();
  // Fixes handed in; a slow pass works on the newest of them.
  uint64_t GetFixesReceived() const { return m_fixesIn.load(); }

 private:
  void RunChecks();
  void FindNearestLandable();

  CRadarContainer* const m_traffic;
  std::vector<CTargetCheck*> m_checks;
  std::vector<CTargetCheck*> m_lastChecks;
  std::mutex m_dataLock;  // m_incoming and m_newFix
  CGpsFix m_incoming;
  bool m_newFix = false;
  CGpsFix m_working;
  CWpEnumMid* m_waypoints = nullptr;  // taken again when the waypoint container changed
  std::atomic<int> m_passes{0};
  std::atomic<bool> m_refreshAsked{false};
  std::atomic<uint64_t> m_fixesIn{0};
};
