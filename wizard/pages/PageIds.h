#pragma once
// Resource numbers of the wizard's pages: templates, controls, the soft-key
// bar, the page commands and the pages' own messages.
#include "platform/os/types.h"
#include "drivers/host/jobs/DevJobs.h"

namespace wizui {

// Templates (portrait; the tall variants fall back to it).
inline constexpr int kConnectTemplate = 101;
inline constexpr int kFlightsTemplate = 102;
inline constexpr int kProgressTemplate = 103;
inline constexpr int kTaskTemplate = 106;
inline constexpr int kCupFileTemplate = 107;
inline constexpr int kPilotTemplate = 133;
inline constexpr int kMenuBar = 132;
// The landscape and tall variants' ids beside a page's portrait one: numbered
// as the dialogs' 100nn and 110nn but in a block of their own, since the
// wizard shares its process with the dialogs that use those numbers (the task
// point dialog's landscape variant is 10034).
constexpr int LandscapeTemplate(int portraitId) { return portraitId + 20000 - 100 + 1; }
constexpr int TallTemplate(int portraitId) { return portraitId + 21000 - 100 + 1; }

// Commands of every page.
inline constexpr int kExit = 2;
inline constexpr int kBack = 1000;
inline constexpr int kNext = 1001;
inline constexpr int kOptions = 32786;
inline constexpr int kKeyboard = 32091;

// Connection page.
inline constexpr int kDeviceList = 1002;
inline constexpr int kInterface = 1003;
inline constexpr int kParameters = 1004;
inline constexpr int kVario = 1012;
inline constexpr int kActions = 1005;
inline constexpr int kDeviceLine = 1006;
inline constexpr int kSerialLine = 1007;

// Flight list page.
inline constexpr int kFolder = 1021;
inline constexpr int kFlightList = 1022;
inline constexpr int kRetrieving = 1029;
inline constexpr int kListProgress = 1020;
inline constexpr int kDeleteAll = 1012;
inline constexpr int kSecure = 1013;
inline constexpr int kFolderPick = 1009;

// Progress page.
inline constexpr int kStatus = 1023;
inline constexpr int kProgress = 1011;
inline constexpr int kNextAction = 1034;

// Pilot data page.
inline constexpr int kPilotName = 1014;
inline constexpr int kCompetitionId = 1015;
inline constexpr int kGliderType = 1016;
inline constexpr int kRegistration = 1017;
inline constexpr int kClass = 1018;

// Declaration task page.
inline constexpr int kTaskList = 1022;
inline constexpr int kInsertPoint = 1009;
inline constexpr int kDeletePoint = 1010;
inline constexpr int kEditPoint = 1011;
inline constexpr int kLoadTask = 1012;

// Waypoint file page.
inline constexpr int kCupPrompt = 1028;
inline constexpr int kCupFile = 1003;
inline constexpr int kCodeAsName = 1012;
inline constexpr int kCupBrowse = 1019;

// Messages of the pages.
inline constexpr plat::UINT kMsgOpen = 0x470;         // flag: only when the interface changed
inline constexpr plat::UINT kMsgButtons = 0x47B;      // index, page count
inline constexpr plat::UINT kMsgEnableNext = 0x47E;   // flag
inline constexpr plat::UINT kMsgRefreshTask = 0x46F;  // the task page's list and title

// The page indices of the wizard.
enum EPage : int {
  kPageConnect = 0,
  kPageFlights = 1,
  kPageProgress = 2,
  kPagePilot = 3,
  kPageTask = 4,
  kPageCupFile = 5,
  kPageCount = 6
};

}  // namespace wizui
