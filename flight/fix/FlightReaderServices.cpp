/*
 * Gives the Reader its way into the flight computer: processing a fix, passing an accepted one on,
 * and starting a new flight. It also remembers whether the notice of lost data is showing.
 */
#include "flight/fix/FlightReaderServices.h"

#include "core/locale/Localization.h"
#include "flight/assist/AcroBox.h"
#include "flight/computer/FlightComputer.h"
#include "flight/fix/FixProcessing.h"
#include "flight/stats/FltStat.h"
#include "flight/trace/FlightTrace.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "waypoints/tasks/ActiveTask.h"

bool CFlightReaderServices::ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous) {
  // The leading :: picks the free function; without it the method would call itself.
  return ::ProcessFix(fix, inputMode, previous);
}

void CFlightReaderServices::OnNoData(int32_t inputMode, const std::wstring& reason) {
  std::wstring text;
  Translate(text, 45318, L"No GPS data!");
  // No display time: the loss lasts until data come back.
  m_noDataShown = PostNotification(notify::kNoGpsData, notify::kInformation, 0, text, reason);
}

// The trace first: the aerobatic box, the task and the logger come after it.
void CFlightReaderServices::OnAcceptedFix(const CGpsFix& fix) {
  // Poorer fixes leave the notice standing.
  if (m_noDataShown && fix.quality >= fix::kOk) {
    m_noDataShown = false;
    if (CNotifyQueue* queue = GetNotifyQueue()) queue->RemoveKind(notify::kNoGpsData, true);
  }
  GetFlightTrace().AddFix(fix, true, false);
  GetAcroBox().OnFix(fix);
  GetActiveTask().OnFix(fix, true);
}

void CFlightReaderServices::OnNewFlight() {
  // Unlike a take-off, which runs inside fix processing, this also resets the processor.
  ResetFixProcessing();
  ResetFlightState();
  GetFltStat().Clear();
  GetFltStat().Reset();
}
