#pragma once
// The command bar's button metrics (five tool buttons across the bar) and the
// soft-key menu bars of dialogs and sheets built from menu resources.
#include <cstdint>

#include "platform/os/types.h"

struct CommandBarMetrics {
  int32_t buttonWidth = 0;  // 0: not computed
  int32_t buttonHeight = 0;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
};

// The platform options' share of the bar's width the buttons take (1.0 = all).
void SetCommandBarWidthFactor(double factor);
double GetCommandBarWidthFactor();
// Computed once from the bar's size until reset; buttons <= 0 means five.
const CommandBarMetrics& ComputeCommandBarButtonSize(plat::HWND bar, int32_t buttons);
void ResetCommandBarMetrics();

// Builds the soft-key bar of the window from the menu resource (labels
// translated); the bar window, or null when there is none (id below 0 or no
// such menu).
plat::HWND LoadCommandBarMenu(plat::HWND window, int32_t menuId);
// Removes the button of the command from a bar; false when it has none.
bool RemoveCommandBarButton(plat::HWND bar, plat::UINT command);
// The soft-key bars of the dialog and sheet bases: 178 "OK", "Cancel", "Keyb"
// and 273 "Close", "Keyb". Registered once at start-up.
void RegisterBaseMenuBars();
bool HasMenuResource(int32_t menuId);
inline constexpr int32_t kCloseMenuBar = 273;
