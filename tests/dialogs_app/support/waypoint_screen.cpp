/*
 * Gives waypoint dialog tests an empty global container and recent list, then fills the container
 * from files put into a temporary device root. Those globals outlive a single test, so they are
 * cleared both before and after it.
 */
#include "tests/dialogs_app/support/waypoint_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogs/app/FrameDialogs.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "tests/support/test_paths.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "platform/ui/window/cwnd.h"
#include "waypoints/target/RecentTargets.h"

namespace mvtest {

namespace {
constexpr const char* kHeader = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
}

void WaypointScreenTest::SetUp() {
  UiScreenTest::SetUp();
  m_root = std::filesystem::canonical(MakeTempDir("wpdialogs")).string();
  ASSERT_EQ(plat::SetDeviceRoot(m_root), 0);
  // The global points into this fixture, so TearDown nulls it before the fixture is destroyed.
  g_activeUnits = &m_units;
  GetWpContainer()->RemoveAll();
  GetWpContainer()->SetModified(false);
  GetRecentPoints().RemoveAll();
  RegisterAppDialogTemplates();
}

void WaypointScreenTest::TearDown() {
  GetWpContainer()->RemoveAll();
  GetRecentPoints().RemoveAll();
  g_activeUnits = nullptr;
  std::filesystem::remove_all(m_root);
  UiScreenTest::TearDown();
}

void WaypointScreenTest::Load(const std::string& name, const std::string& lines) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadFile reads it.
  std::ofstream(m_root + "/" + name, std::ios::binary) << kHeader << lines;
  int32_t count = 0;
  ASSERT_TRUE(GetWpContainer()->LoadFile(L"\\" + plat::Utf8ToWide(name), count, true)) << name;
}

void WaypointScreenTest::LoadTestFile(const std::string& relative, const std::string& name) {
  // copy_file throws if the target exists, so a test needs a new name for each copy.
  std::filesystem::copy_file(TestDataDir() + "/" + relative, m_root + "/" + name);
  int32_t count = 0;
  ASSERT_TRUE(GetWpContainer()->LoadFile(L"\\" + plat::Utf8ToWide(name), count, true)) << name;
}

CWnd* WaypointScreenTest::Frame() { return CWnd::FromHandle(m_frame); }

}  // namespace mvtest
