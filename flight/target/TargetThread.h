#pragma once
// The "Target" thread: the slow checks of each fix that must not hold up the
// Reader: the traffic and weather-station upkeep, the nearest landable
// point, the altitude-approach
// notice, the checks later libraries add (airspace warnings), the gear
// warnings, then the checks added to run last (the flight-distance optimiser).
//
// Shared state: OnFix (Reader thread) and SetTarget (UI thread) copy the fix
// and the navigation target in under the data lock; the step moves them to
// the working copies under the same lock. The working copies are written only
// there, so the thread's checks read them without a lock. The window list
// has a lock of its own, never held together with the data lock.
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/thread/WorkerThread.h"
#include "input/fix/GpsFix.h"
#include "input/reader/FixListener.h"
#include "platform/os/types.h"
#include "waypoints/target/TargetData.h"

class CRadarContainer;
class CWpEnumMid;

// One check of the thread, run with the working copy of each new fix.
class CTargetCheck {
 public:
  virtual ~CTargetCheck() = default;
  virtual void OnTargetFix(const CGpsFix& fix) = 0;
  // A refresh asked from the UI (RequestRefresh), with the last working fix.
  virtual void OnTargetRefresh(const CGpsFix& fix) {}
  // No new fix came: work the check left unfinished at the last goes on.
  // True when it did some (the thread asks again at once).
  virtual bool OnTargetIdle() { return false; }
};

class CTargetThread : public CWorkerThread, public CFixListener {
 public:
  static constexpr int kPriority = 4;  // below normal
  // A new fix wakes the thread; without one it looks again after this long.
  static constexpr uint32_t kIdleMs = 5000;
  // A pass this soon after the last keeps the priority boost.
  static constexpr uint32_t kBoostHoldMs = 100;
  // To the listed windows: the thermal assistant asks for the thermal view.
  static constexpr plat::UINT kMsgThermalView = 0x479;

  // traffic: the container whose per-fix pass runs first; none for no traffic.
  explicit CTargetThread(CRadarContainer* traffic);
  ~CTargetThread() override;

  enum CheckStage { kBeforeGear, kAfterGear };
  // Before Start: the checks of a stage run in the order added.
  void AddCheck(CTargetCheck* check, CheckStage stage = kBeforeGear) {
    (stage == kBeforeGear ? m_checks : m_lastChecks).push_back(check);
  }

  // Fixes of one burst that wake the thread once, the last of a burst always.
  // A pass waits for such a wake: in a burst (a fast replay, a backlog after
  // a stall) the thread runs one pass a batch, about a minute of a 1 Hz log,
  // however quick its checks; a receiver's single fix still gets its pass.
  static constexpr int kFixesPerWake = 64;
  void OnFix(const CGpsFix& fix) override;
  void OnFixesEnd() override;
  // The map view's navigation target after each fix (UI thread).
  void SetTarget(const CTargetDataBase& target);
  // The target the pilot flies to, as of the last pass: for the checks, on
  // the thread.
  const CTargetDataBase& GetWorkingTarget() const { return m_workingTarget; }
  // A copy of it from another thread.
  void CopyWorkingTarget(CTargetDataBase& out);
  void OnValue(double) override {}
  void Step() override;
  bool CanBoost() override { return true; }
  bool AfterStep(int reserved) override;
  // The fix that came while paused is checked at once.
  void Resume() override;

  // Runs the checks of a new fix now; false when there was none, or while
  // paused, when the fix waits for the resume (tests, and a program that
  // steps the thread's work itself).
  bool RunOnce();
  int GetPassCount() const { return m_passes.load(); }
  // Asks the thread to run every check's refresh at its next step (even
  // while paused for a dialog) and waits for it, polling every 100 ms, at
  // most 10 s; false when it did not answer (the request is then dropped).
  bool RequestRefresh();
  // The windows the thread posts to (the map view's, added at start-up): a
  // window is listed once, the last added at the end.
  void AddWindow(plat::HWND window);
  void RemoveWindow(plat::HWND window);
  // When the threads stop.
  void RemoveAllWindows();
  // From the last listed window to the first: a window still there gets the
  // message (one pending at most), one that is gone leaves the list. The
  // window layer is the one start-up registers for the device manager
  // (SetDeviceWindows); without it nothing is posted.
  void PostToWindows(plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
  // Fixes handed in; a slow pass works on the newest of them.
  uint64_t GetFixesReceived() const { return m_fixesIn.load(); }
  // Times the fixes woke the thread: once a burst, not once a fix.
  uint64_t GetFixWakes() const { return m_fixWakes.load(); }

 private:
  void RunChecks();
  bool ContinueChecks();
  void FindNearestLandable();
  void WakeForFixes();

  CRadarContainer* const m_traffic;
  std::vector<CTargetCheck*> m_checks;
  std::vector<CTargetCheck*> m_lastChecks;
  std::mutex m_dataLock;  // the incoming copies, both flags, and writes of the working target
  CGpsFix m_incoming;
  bool m_newFix = false;
  CTargetDataBase m_incomingTarget;
  bool m_newTarget = false;
  CGpsFix m_working;
  CTargetDataBase m_workingTarget;
  std::mutex m_windowLock;  // the window list alone
  std::vector<plat::HWND> m_windows;
  CWpEnumMid* m_waypoints = nullptr;  // taken again when the waypoint container changed
  std::atomic<int> m_passes{0};
  std::atomic<bool> m_refreshAsked{false};
  std::atomic<uint64_t> m_fixesIn{0};
  std::atomic<uint64_t> m_fixWakes{0};
  std::atomic<uint32_t> m_lastPassTick{0};
  std::atomic<bool> m_keepBoost{false};
  // A wake for fixes, or an idle time slept through, since the last pass.
  std::atomic<bool> m_passDue{false};
  int m_unwokenFixes = 0;  // the fix hander's thread only (the Reader)
};
