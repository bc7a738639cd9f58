/*
 * Lets a script wait for, print or hold back the receiver's fixes, working on the Reader's current
 * fix. CFixWait is polled: its first call notes where it starts, and later calls compare against
 * that.
 */
#include "programs/mventora/script/FixSteps.h"

#include "airspace/item/WarningClock.h"
#include "input/fix/GpsFix.h"
#include "input/reader/ReaderThread.h"
#include "programs/mventora/application/VtxApp.h"

namespace {

CReaderThread* Reader() { return dynamic_cast<CReaderThread*>(GetApp().GetWorker(CVtxApp::Worker::kReader)); }

CGpsFix CurrentFix() {
  CReaderThread* reader = Reader();
  CGpsFix fix;
  fix.Clear();
  if (reader) fix = reader->GetCurrentFix();
  return fix;
}

bool FromReceiver(const CGpsFix& fix) { return fix.quality >= fix::kOk && fix.time != fix::kUnset; }

}  // namespace

bool CFixWait::Ready() {
  const CGpsFix fix = CurrentFix();
  if (!m_armed) {
    m_armed = true;
    // Without a receiver fix the mark is 0, so the first one with a later time ends the wait.
    m_from = FromReceiver(fix) ? fix.time : 0.0;
    return false;
  }
  if (!FromReceiver(fix) || fix.time <= m_from) return false;
  // Disarmed, so the next wait-fix step takes a new mark.
  m_armed = false;
  return true;
}

std::string FixLine() {
  const CGpsFix fix = CurrentFix();
  if (!FromReceiver(fix)) return "fix none";
  return "fix " + std::to_string(airspace::SecondsOfDayNumber(fix.time));
}

bool HoldReceiver() {
  CReaderThread* reader = Reader();
  if (!reader) return false;
  reader->SetHold(reader::kHoldRequested);
  return true;
}
