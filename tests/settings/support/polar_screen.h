#pragma once
// The polar page in a settings sheet on a test screen, with the units of the
// pilot and the dialogs' templates; steps run while the sheet or a dialog
// over it is modal.
#include <functional>
#include <string>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "platform/os/types.h"
#include "tests/app_ui/support/ui_screen.h"

class CPagePolar;

namespace mvtest {

class PolarScreenTest : public UiScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the sheet with the page, runs the steps one per idle turn, and
  // returns how the sheet ended (the last step closes it).
  intptr_t RunPage(std::vector<std::function<void(CPagePolar&)>> steps);
  CUnitConverter m_units;
};

// Texts of the controls that do not fit their windows, and windows outside
// the dialog's client area or the screen, one line each; empty when all fit.
std::vector<std::string> CutOffControls(plat::HWND dialog);

// The table index of a built-in glider by name.
int GliderIndex(const std::wstring& name);

}  // namespace mvtest
