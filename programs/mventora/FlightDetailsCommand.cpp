#include "programs/mventora/FlightDetailsCommand.h"

#include "dialogs/app/files/FileDetailsDlg.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"
#include "programs/mventora/FlightLogger.h"

namespace {
constexpr int32_t kFlightDetails = 30348;
}  // namespace

bool RunFlightDetailsCommand(CWnd* parent, int32_t id, CFlightLogger* logger) {
  if (id != kFlightDetails) return false;
  if (!logger) return true;
  CFileDetailsPathDlg details(parent, L"");
  // Before a take-off and a landing there is nothing to show.
  if (!logger->CollectStatistics(details.GetFlightInfo(), details.GetFlightStats())) return true;
  details.DoModal();
  return true;
}
