#pragma once
// The settings sheet run modally over the test screen's frame: the steps
// run one after the other while it is open; the sheet's pages see the
// pilot's units (metric) and a device root of the test's own.
#include <functional>
#include <string>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "tests/app_ui/support/ui_screen.h"

class CDeviceManager;
class CSettingsSheet;

namespace mvtest {

class SettingsSheetScreen : public UiScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The sheet on the page, the steps run while it is open; how it ended.
  intptr_t Run(int32_t number, std::vector<std::function<void(CSettingsSheet&)>> steps, int32_t instrument = -1);
  // The page numbers the sheet holds, in its order.
  std::vector<int32_t> Numbers(CSettingsSheet& sheet);

  CUnitConverter m_units;
  std::string m_root;
  CDeviceManager* m_devices = nullptr;
};

}  // namespace mvtest
