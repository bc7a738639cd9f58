#pragma once
// The main frame's own window messages, window ids and its timer. The numbers
// are fixed: the map view, the dialogs and a second start of the program use them.
#include <cstdint>

#include "app/ui/shell/UiMessages.h"

inline constexpr plat::UINT WM_MV_MAP_COMMAND = 0x468;     // (command, parameter) -> map view
inline constexpr plat::UINT WM_MV_FRAME_COMMAND = 0x469;   // (command, parameter) -> frame
inline constexpr plat::UINT WM_MV_FULL_SCREEN = 0x46E;     // (0, 0 | 1): 1 shows the command bar
inline constexpr plat::UINT WM_MV_START = 0x470;           // start; also the map view's start messages
inline constexpr plat::UINT WM_MV_PROBE = 0x47F;           // a second start looks for the running copy
inline constexpr plat::UINT WM_MV_FILE_TOOLS = 0x485;      // (window, path): file tools, menu variant 1
inline constexpr plat::UINT WM_MV_FILE_TOOLS_PLAIN = 0x486;  // variant 0

// What the frame answers to the probe; a window that does not know it answers 0.
inline constexpr plat::LRESULT kProbeAnswer = 0x56544F31;  // "VTO1"

// A long press on a navbox of the map: its properties (parameter: its index among the page's items).
inline constexpr int32_t kNavBoxPropertiesCommand = 30190;

inline constexpr int kMapViewId = 0xE900;
inline constexpr int kCommandBarId = 0xE800;
inline constexpr plat::UINT_PTR kFrameTimerId = 1;
inline constexpr uint32_t kFrameTimerMs = 100;
inline constexpr uint32_t kIdleFrameTimerMs = 1000;
// A close that came while a command ran is tried again after this pause.
inline constexpr plat::UINT_PTR kCloseRetryTimerId = 2;
inline constexpr uint32_t kCloseRetryMs = 200;
// Cancels asked of the dialog in front before a put-off close ends it.
inline constexpr int32_t kCloseCancelTries = 10;

// 0x470's wParam to the map view: 0 start, 1 (with lParam 1) the frame was minimised.
inline constexpr plat::WPARAM kMapStart = 0;
inline constexpr plat::WPARAM kMapMinimised = 1;
