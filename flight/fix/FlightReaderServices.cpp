#include "flight/fix/FlightReaderServices.h"

#include "core/locale/Localization.h"
#include "flight/fix/FixProcessing.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"

bool CFlightReaderServices::ProcessFix(CGpsFix& fix, int32_t inputMode, CGpsFix& previous) {
  return ::ProcessFix(fix, inputMode, previous);
}

void CFlightReaderServices::OnNoData(int32_t inputMode, const std::wstring& reason) {
  std::wstring text;
  Translate(text, 45318, L"No GPS data!");
  PostNotification(notify::kNoGpsData, notify::kInformation, 5000, text, reason);
}

void CFlightReaderServices::OnNewFlight() { ResetFixProcessing(); }
