#pragma once
// Resource numbers of the wizard's pages: templates, controls, the soft-key
// bar, the page commands and the pages' own messages.
#include "platform/os/types.h"
#include "wizard/jobs/DevJobs.h"

namespace wizui {

// Templates (portrait; the landscape and tall variants fall back to it).
inline constexpr int kConnectTemplate = 101;
inline constexpr int kFlightsTemplate = 102;
inline constexpr int kProgressTemplate = 103;
inline constexpr int kMenuBar = 132;

// Commands of every page.
inline constexpr int kExit = 2;
inline constexpr int kBack = 1000;
inline constexpr int kNext = 1001;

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

// Progress page.
inline constexpr int kStatus = 1023;
inline constexpr int kProgress = 1011;
inline constexpr int kNextAction = 1034;

// Messages of the pages.
inline constexpr plat::UINT kMsgOpen = 0x470;         // flag: only when the interface changed
inline constexpr plat::UINT kMsgButtons = 0x47B;      // index, page count
inline constexpr plat::UINT kMsgEnableNext = 0x47E;   // flag

// The page indices of the wizard.
enum EPage : int { kPageConnect = 0, kPageFlights = 1, kPageProgress = 2, kPageCount = 3 };

}  // namespace wizui
