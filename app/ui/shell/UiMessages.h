#pragma once
// Private window messages between the screens and the main frame; the numbers
// are fixed because windows built in other parts of the program use them too.
#include "platform/ui/message/messages.h"

inline constexpr plat::UINT WM_MV_REGISTER_MODAL = 0x46A;  // (1|0, dialog) -> frame
inline constexpr plat::UINT WM_MV_MODAL_DEPTH = 0x46D;     // (+1|-1, 0) -> frame
inline constexpr plat::UINT WM_MV_RELAYOUT = 0x47A;        // posted to itself after start
inline constexpr plat::UINT WM_MV_DIALOG_CLOSED = 0x47C;   // posted to the frame
inline constexpr plat::UINT WM_MV_KEYBOARD_TARGET = 0x47D; // query of the on-screen keyboard
inline constexpr plat::UINT WM_MV_SHEET_MENU = 0x481;      // the settings sheet's page menu
inline constexpr plat::UINT WM_MV_CHILD_OPENED = 0x483;    // a child dialog opens: no auto-close

inline constexpr plat::UINT ID_HELP_COMMAND = 30299;
inline constexpr plat::UINT ID_KEYBOARD = 32091;
inline constexpr plat::UINT ID_SHEET_MENU = 32099;
inline constexpr plat::UINT ID_PREVIOUS_PAGE = 1113;
inline constexpr plat::UINT ID_NEXT_PAGE = 1114;
inline constexpr int kDefaultMenuBar = 178;
