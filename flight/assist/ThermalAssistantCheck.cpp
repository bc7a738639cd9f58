/*
 * Withholds fixes from the assistant while the start time is negative, and forwards its view
 * request.
 */
#include "flight/assist/ThermalAssistantCheck.h"

#include "flight/assist/ThermalAssistant.h"
#include "flight/stats/FltStat.h"

void CThermalAssistantCheck::OnTargetFix(const CGpsFix& fix) {
  if (GetFltStat().GetStartTime() < 0) return;
  if (m_assistant.OnFix(fix)) m_thread.PostToWindows(CTargetThread::kMsgThermalView, 0, 0);
}
