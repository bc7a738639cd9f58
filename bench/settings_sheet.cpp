// Opening the settings sheet on each of its 26 pages (the device pages offered
// through "always show device settings") and closing it, on the in-memory
// screen: the pilot waits for this each time the sheet opens. The largest:
// Airspace (the 32 types, the zoom-scale lists, the pickers), Fonts (the
// installed faces), IGC Logging (the declaration lists' file), the list pages
// Commands, Buddies, Radar, Nav boxes (every navbox) and Menu, and Symbols
// (the outline lists and the preview).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/screen/ScreenMetrics.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "platform/os/fs/device_root.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

void BM_OpenSettingsSheet(benchmark::State& state) {
  const int32_t page = static_cast<int32_t>(state.range(0));
  const bool large = state.range(1) != 0;
  // A device root of its own: the declaration lists' file is written there.
  std::string root = (std::filesystem::temp_directory_path() / "mv-bench-sheet-XXXXXX").string();
  if (!mkdtemp(root.data()) || SetDeviceRoot(root) != 0) {
    state.SkipWithError("no device root");
    return;
  }
  std::filesystem::create_directories(root + "/Program Files/mVentora");
  SetScreenConfig(large ? ScreenConfig{800, 480, 192, 50} : ScreenConfig{240, 320, 96, 26});
  InitScreenMetrics();
  CreateGlobalSettings();
  g_settings->system.pageTransitionDelay = -1;
  g_settings->system.alwaysShowDeviceSettings = true;
  RegisterAppDialogTemplates();
  WNDCLASS wc;
  wc.lpszClassName = L"BenchSheetFrame";
  RegisterClass(wc);
  HWND frame = CreateWindowEx(0, L"BenchSheetFrame", L"mVentora", WS_POPUP | WS_VISIBLE, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, 0);
  SetMainWindow(frame);
  CUnitConverter units;
  units.SetMetricUnits();
  for (auto _ : state) {
    CSettingsSheet sheet(L"Settings", CWnd::FromHandle(frame), page, SSettingsPageContext{*g_settings, units},
                         -1);
    CTestDriver driver;
    driver.Then([] { CTestDriver::Command(IDCANCEL); });
    if (sheet.DoModal() != IDCANCEL) state.SkipWithError("the sheet did not close");
  }
  SetMainWindow(nullptr);
  DestroyWindow(frame);
  DeleteGlobalSettings();
  SetScreenConfig(ScreenConfig{});
  std::filesystem::remove_all(root);
}
// Every page number, 0 to 25 (SettingsPageList.cpp names them).
BENCHMARK(BM_OpenSettingsSheet)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 25, 1), {0, 1}})
    ->ArgNames({"page", "800x480"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
