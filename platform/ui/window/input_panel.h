#pragma once
// The input panel: an on-screen keyboard docked at the bottom of the screen.
// The keyboard that docks tells its rectangle here when it shows and again
// when it goes; every top-level window then hears WM_SETTINGCHANGE with
// SPI_SETSIPINFO, so a dialog can end its list above the panel.
// Shared state: a lock; shown and hidden from the UI thread, read from any.
#include "platform/os/types.h"

namespace plat {

// The panel is up over rect (screen coordinates); windows are told.
void ShowInputPanel(const RECT& rect);
// The panel is down; windows are told. Nothing when it was not up.
void HideInputPanel();
// True while the panel is up; its rectangle then in rect.
bool GetInputPanel(RECT* rect);
// The work area less the panel while it is up.
RECT VisibleDesktop();

}  // namespace plat
