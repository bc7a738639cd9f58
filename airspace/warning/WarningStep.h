#pragma once
// The airspace side of the "Target" thread's step, until that thread exists:
// a listener of the Reader that keeps the newest fix, and a step that the
// owner's loop calls to evaluate it. The step keeps its own enumeration of
// the database (made again when the database changed), refreshes the NOTAM
// filter flags at most every 10 s and runs the warning pass.
//
// OnFix and RequestPassReset run on the Reader thread and only note under the
// lock; everything else runs on the one thread that calls Step, which alone
// writes the pass state and replaces the enumeration under the same lock so
// that other threads can take it.
#include <cstdint>
#include <memory>
#include <mutex>

#include "airspace/enum/AirspaceEnum.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "input/fix/GpsFix.h"
#include "input/reader/FixListener.h"

class CAirspaceContainer;

class CAirspaceWarningStep : public CFixListener {
 public:
  explicit CAirspaceWarningStep(CAirspaceContainer& database);
  ~CAirspaceWarningStep() override;

  void OnFix(const CGpsFix& fix) override;
  void OnValue(double) override {}
  // The landing's fresh start of the warning pass, asked from any thread: the
  // next Step or Refresh resets the pass state before it evaluates.
  void RequestPassReset();
  // Evaluates the newest good fix not yet evaluated; false when there was none.
  bool Step();
  // As Step, with the given context instead of the program's.
  bool Step(const CWarningContext& context);
  // No new fix: a pass the last call left unfinished (its time budget spent)
  // goes on with that call's fix, so that the warnings of the last place the
  // receiver gave do not wait for a fix that may not come. False when there
  // was none to go on with, or a new fix waits for Step.
  bool Continue();
  bool Continue(const CWarningContext& context);
  // Asked by a dialog (the NOTAM filter changed): the enumeration made again,
  // the NOTAM flags renewed and one pass run on the newest fix, now.
  void Refresh();
  void Refresh(const CWarningContext& context);
  // The enumeration the pass runs over (the owner thread only).
  CAirspaceEnum* GetAirspaceEnum() { return m_enum; }
  // The same from any thread, referenced (the caller releases it); null before the first step.
  CAirspaceEnum* TakeAirspaceEnum();
  int GetPassCount() const { return m_passes; }

 private:
  void RefreshEnumeration(bool force = false);
  void RefreshNotamFilter(const CGpsFix& fix);
  void ResetPassIfAsked(bool asked);
  void RunPass(const CGpsFix& fix, const CWarningContext& context);

  CAirspaceContainer& m_database;
  std::mutex m_lock;
  CGpsFix m_latest;
  bool m_fresh = false;
  bool m_resetAsked = false;
  CAirspaceEnum* m_enum = nullptr;
  uint32_t m_notamTick = 0;
  bool m_notamDone = false;
  int m_passes = 0;
  CGpsFix m_passFix;  // the fix of the pass left unfinished
  bool m_passOpen = false;
};
