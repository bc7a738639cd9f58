#include "programs/mventora/FlightDetailsCommand.h"

#include "dialogs/app/files/FileDetailsDlg.h"
#include "igc/FlightInfo.h"
#include "igc/FlightStats.h"
#include "platform/ui/message/messages.h"
#include "programs/mventora/FlightLogger.h"

namespace {
constexpr int32_t kFlightDetails = 30348;
constexpr int32_t kCloseFlightDetails = 30350;
// UI thread only: the dialog shown now, so a second request (a landing while
// it is open) does not stack another one over it, and a take-off closes it.
CFileDetailsPathDlg* g_shown = nullptr;
}  // namespace

bool RunFlightDetailsCommand(CWnd* parent, int32_t id, CFlightLogger* logger) {
  if (id == kCloseFlightDetails) {
    if (g_shown) g_shown->SendMessage(plat::WM_COMMAND, plat::IDCANCEL, 0);
    return true;
  }
  if (id != kFlightDetails) return false;
  if (!logger || g_shown) return true;
  CFileDetailsPathDlg details(parent, L"");
  // Before a take-off and a landing there is nothing to show.
  if (!logger->CollectStatistics(details.GetFlightInfo(), details.GetFlightStats())) return true;
  g_shown = &details;
  details.DoModal();
  g_shown = nullptr;
  return true;
}
