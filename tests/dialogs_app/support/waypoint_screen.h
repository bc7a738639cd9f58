#pragma once
// The waypoint dialogs over the program's waypoint container on the test
// screen: a device root of the test's own, metric units, no recent targets;
// CUP files written into the root and loaded as the pilot's files.
#include <string>

#include "core/geo/UnitConverter.h"
#include "tests/app_ui/support/ui_screen.h"

class CWnd;

namespace mvtest {

class WaypointScreenTest : public UiScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The CUP lines (after the header) as the file name in the root, loaded.
  void Load(const std::string& name, const std::string& lines);
  // A file of the project's test data copied into the root and loaded.
  void LoadTestFile(const std::string& relative, const std::string& name);
  CWnd* Frame();

  CUnitConverter m_units;
  std::string m_root;
};

}  // namespace mvtest
