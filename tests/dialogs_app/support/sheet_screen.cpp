/*
 * Drives a modal settings sheet with test steps that are queued before the modal call blocks.
 * SetUp must run first, since it registers the dialog templates and sets the units that Run passes
 * to the sheet in its context.
 */
#include "tests/dialogs_app/support/sheet_screen.h"

#include <filesystem>

#include "config/settings/Settings.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/settings/SettingsPageList.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "platform/os/fs/device_root.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/support/test_paths.h"

namespace mvtest {

void SettingsSheetScreen::SetUp() {
  UiScreenTest::SetUp();
  // The declaration lists' file goes to a device root of the test's own.
  m_root = MakeTempDir("settings-root");
  // A failed assert returns from SetUp here, leaving the folder, templates and units unset.
  ASSERT_EQ(plat::SetDeviceRoot(m_root), 0);
  std::filesystem::create_directories(m_root + "/Program Files/mVentora");
  RegisterAppDialogTemplates();
  m_units.SetMetricUnits();
}

void SettingsSheetScreen::TearDown() {
  UiScreenTest::TearDown();
  std::filesystem::remove_all(m_root);
}

intptr_t SettingsSheetScreen::Run(int32_t number, std::vector<std::function<void(CSettingsSheet&)>> steps,
                                  int32_t instrument) {
  CSettingsSheet sheet(L"Settings", CWnd::FromHandle(m_frame), number,
                       SSettingsPageContext{*g_settings, m_units, m_devices}, instrument);
  plat::CTestDriver driver;
  // Each lambda copies its step but holds the local sheet by reference, so it must not run after
  // Run returns.
  for (auto& step : steps) driver.Then([&sheet, step] { step(sheet); });
  return sheet.DoModal();
}

std::vector<int32_t> SettingsSheetScreen::Numbers(CSettingsSheet& sheet) {
  std::vector<int32_t> numbers;
  for (int i = 0; i < sheet.GetPageCount(); ++i) numbers.push_back(sheet.PageNumberFromIndex(i));
  return numbers;
}

}  // namespace mvtest
