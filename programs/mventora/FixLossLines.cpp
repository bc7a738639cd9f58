/*
 * Turns the stream of fixes into one line when the fix is lost and one when it returns; m_lost
 * keeps repeated bad fixes silent.
 */
#include "programs/mventora/FixLossLines.h"

#include <cmath>

#include "input/fix/GpsFix.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/FlightLines.h"

void CFixLossLines::OnFix(const CGpsFix& fix) {
  if (fix.quality >= fix::kOk) {
    if (m_lost && fix.time != fix::kUnset) {
      // Times are in days: a gap of 0.0005 is 43.2 s and is said as 43 s.
      const long seconds = std::lround((fix.time - m_lastGoodTime) * 86400.0);
      Say(L"the fix is back at " + FixTimeText(fix) + L" after " + std::to_wstring(seconds) + L" s without one");
    }
    m_lost = false;
    m_lastGoodTime = fix.time;
    return;
  }
  // Only a fix that was there can be lost.
  if (m_lost || m_lastGoodTime == fix::kUnset) return;
  m_lost = true;
  Say(L"no fix since " + TimeText(m_lastGoodTime) +
      (fix.quality <= fix::kLastFix ? L": no GPS data" : L": the receiver has no fix"));
}
