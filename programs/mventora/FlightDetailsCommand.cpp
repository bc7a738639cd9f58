#include "programs/mventora/FlightDetailsCommand.h"

#include "dialogs/app/files/FileDetailsDlg.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"
#include "platform/ui/message/messages.h"
#include "programs/mventora/FlightLogger.h"

namespace {
constexpr int32_t kFlightDetails = 30348;
constexpr int32_t kCloseFlightDetails = 30350;
CFileDetailsPathDlg* g_shown = nullptr;  // UI thread only: the details 30348 opened, while open
}  // namespace

bool RunFlightDetailsCommand(CWnd* parent, int32_t id, CFlightLogger* logger) {
  if (id == kCloseFlightDetails) {
    if (g_shown && g_shown->m_hWnd) g_shown->EndDialog(plat::IDCANCEL);
    return true;
  }
  if (id != kFlightDetails) return false;
  if (!logger) return true;
  CFileDetailsPathDlg details(parent, L"");
  // Before a take-off and a landing there is nothing to show.
  if (!logger->CollectStatistics(details.GetFlightInfo(), details.GetFlightStats())) return true;
  g_shown = &details;
  details.DoModal();
  g_shown = nullptr;
  return true;
}
