#pragma once
// The wizard's splash window: over the frame while the program starts, over
// the options sheet while another waypoint file loads. Each status is said on
// the console as well. UI thread only.
#include <cstdint>

#include "platform/os/types.h"

inline constexpr int kSplashStartUpSteps = 11;
inline constexpr int kSplashReloadSteps = 3;

// Shown over parent; shown already: only the new step count.
void ShowWizardSplash(plat::HWND parent, int stepCount);
// The status line one step further; nothing without a splash.
void WizardSplashStatus(int32_t textId, const wchar_t* english);
void CloseWizardSplash();
