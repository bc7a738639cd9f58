/*
 * Carries fixes from the thread that delivers them to the thread that evaluates airspace warnings.
 * OnFix stores the newest good fix under the lock; Step takes it, renews the enumeration and the
 * NOTAM flags where needed, and runs one slice of the warning pass. When the slice ends before the
 * pass does, Continue resumes it with the same fix until a new fix or a reset request arrives.
 * Enumeration, reset and NOTAM flags have to be dealt with in that order before the pass, because
 * each acts on the result of the one before.
 */
#include "airspace/warning/WarningStep.h"

#include <utility>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/item/AirspaceEnvironment.h"
#include "airspace/item/AirspaceItem.h"
#include "config/settings/Settings.h"
#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"

using namespace airspace;

namespace {
constexpr uint32_t kNotamRefreshMs = 10000;
constexpr uint32_t kWarningStepItemTimeout = 1000;

// The NOTAM filter of the page shown (the first map page when none is).
bool CurrentPageSettings(CAirspacePageSettings& out) {
  if (!g_settings) return false;
  CMapPage* page = nullptr;
  auto lock = g_settings->ReadLock();
  if (!g_settings->GetCurrentOrFirstPage(page) || !page) return false;
  // Converted while the read lock is still held, since the page belongs to the settings.
  out = AirspacePageSettings(*page);
  return true;
}
}  // namespace

CAirspaceWarningStep::CAirspaceWarningStep(CAirspaceContainer& database) : m_database(database) {}

CAirspaceWarningStep::~CAirspaceWarningStep() { ItfSafeRelease(m_enum); }

void CAirspaceWarningStep::OnFix(const CGpsFix& fix) {
  if (!fix.IsGood()) return;
  std::lock_guard<std::mutex> guard(m_lock);
  // A fix not yet evaluated is replaced, so a slow evaluation skips fixes instead of queueing
  // them.
  m_latest = fix;
  m_fresh = true;
}

void CAirspaceWarningStep::RequestPassReset() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_resetAsked = true;
}

void CAirspaceWarningStep::ResetPassIfAsked(bool asked) {
  if (!asked || !m_enum) return;
  m_enum->LockArray();
  m_enum->ResetWarningState();
  m_enum->UnlockArray();
}

bool CAirspaceWarningStep::Step() { return Step(ProgramWarningContext()); }

bool CAirspaceWarningStep::Step(const CWarningContext& context) {
  CGpsFix fix;
  bool reset = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Leaves a pending reset request in place for the next fix.
    if (!m_fresh) return false;
    fix = m_latest;
    m_fresh = false;
    reset = std::exchange(m_resetAsked, false);
  }
  RefreshEnumeration();
  ResetPassIfAsked(reset);
  RefreshNotamFilter(fix);
  RunPass(fix, context);
  return true;
}

void CAirspaceWarningStep::RunPass(const CGpsFix& fix, const CWarningContext& context) {
  const int completed = EvaluateWarnings(*m_enum, fix, context);
  m_passes += completed;
  // An unfinished pass stays open, and its fix is kept for Continue.
  m_passOpen = completed == 0;
  m_passFix = fix;
}

bool CAirspaceWarningStep::Continue() { return Continue(ProgramWarningContext()); }

bool CAirspaceWarningStep::Continue(const CWarningContext& context) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fresh || m_resetAsked) return false;
  }
  // A changed database starts its pass anew at the next fix.
  if (!m_passOpen || !m_enum || !m_enum->IsUpToDate(&m_database)) return false;
  RunPass(m_passFix, context);
  return true;
}

void CAirspaceWarningStep::Refresh() { Refresh(ProgramWarningContext()); }

void CAirspaceWarningStep::Refresh(const CWarningContext& context) {
  CGpsFix fix;
  bool reset = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    fix = m_latest;
    // The fix is used up here, so the next Step does not evaluate it a second time.
    m_fresh = false;
    reset = std::exchange(m_resetAsked, false);
  }
  RefreshEnumeration(true);
  ResetPassIfAsked(reset);
  // Without a good fix the enumeration is still rebuilt and the reset done, but no pass runs.
  if (!fix.IsGood()) return;
  RefreshNotamFilter(fix);
  RunPass(fix, context);
}

void CAirspaceWarningStep::RefreshEnumeration(bool force) {
  if (!force && m_enum && m_enum->IsUpToDate(&m_database)) return;
  // Built outside the lock so that OnFix is not held up; the lock covers just the exchange of the
  // pointers.
  CAirspaceEnum* fresh = new CAirspaceEnum(&m_database);
  CAirspaceEnum* old = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    old = m_enum;
    m_enum = fresh;
  }
  ItfSafeRelease(old);
  // The flags must be worked out for the new enumeration at once, not after the rest of the 10
  // seconds.
  m_notamDone = false;
}

CAirspaceEnum* CAirspaceWarningStep::TakeAirspaceEnum() {
  std::lock_guard<std::mutex> lock(m_lock);
  // Referenced under the lock, as RefreshEnumeration could otherwise release the enumeration
  // between the read and the reference.
  ItfSafeAddRef(m_enum);
  return m_enum;
}

void CAirspaceWarningStep::RefreshNotamFilter(const CGpsFix& fix) {
  const uint32_t tick = plat::GetTickCount();
  if (m_notamDone && TickDiff(m_notamTick, tick) < kNotamRefreshMs) return;
  CAirspacePageSettings page;
  // Returns before the time is noted, so the next call tries again.
  if (!CurrentPageSettings(page)) return;
  m_notamDone = true;
  m_notamTick = tick;
  bool changed = false;
  for (int32_t i = m_enum->GetCount() - 1; i >= 0; --i) {
    CAirspaceItem* item = m_enum->GetAtItem(i, ITF_LOCK_EXCLUSIVE, kWarningStepItemTimeout);
    if (!item) continue;
    if (item->type == kTypeNotam) {
      const uint8_t filtered = item->IsNotamFilteredOut(page);
      // A filtered item is hidden without a range test; for the others the result depends on the
      // position and can change as the aircraft moves.
      const uint8_t hidden = filtered || item->IsNotamOutOfRange(page, fix.longitude, fix.latitude);
      if (filtered != item->notamFilteredOut || hidden != item->notamHidden) changed = true;
      item->notamFilteredOut = filtered;
      item->notamHidden = hidden;
    }
    ReleaseLockedItem(item, ITF_LOCK_EXCLUSIVE);
  }
  if (!changed) return;
  m_enum->LockArray();
  // The next EvaluateWarnings picks this up with the state and calls the redraw notifier when its
  // pass completes.
  m_enum->warning.displayChanged = 1;
  m_enum->UnlockArray();
}
