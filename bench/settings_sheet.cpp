// Opening the settings sheet on its largest page (Airspace: the 32 types,
// the zoom-scale lists, the pickers) and closing it, on the in-memory screen:
// the pilot waits for this each time the sheet opens.
#include <benchmark/benchmark.h>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/screen/ScreenMetrics.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

void BM_OpenSettingsSheetOnAirspace(benchmark::State& state) {
  const bool large = state.range(0) != 0;
  SetScreenConfig(large ? ScreenConfig{800, 480, 192, 50} : ScreenConfig{240, 320, 96, 26});
  InitScreenMetrics();
  CreateGlobalSettings();
  g_settings->system.pageTransitionDelay = -1;
  RegisterAppDialogTemplates();
  WNDCLASS wc;
  wc.lpszClassName = L"BenchSheetFrame";
  RegisterClass(wc);
  HWND frame = CreateWindowEx(0, L"BenchSheetFrame", L"mVentora", WS_POPUP | WS_VISIBLE, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, 0);
  SetMainWindow(frame);
  CUnitConverter units;
  units.SetMetricUnits();
  constexpr int32_t kAirspacePage = 1;
  for (auto _ : state) {
    CSettingsSheet sheet(L"Settings", CWnd::FromHandle(frame), kAirspacePage, SSettingsPageContext{*g_settings, units},
                         -1);
    CTestDriver driver;
    driver.Then([] { CTestDriver::Command(IDCANCEL); });
    if (sheet.DoModal() != IDCANCEL) state.SkipWithError("the sheet did not close");
  }
  SetMainWindow(nullptr);
  DestroyWindow(frame);
  DeleteGlobalSettings();
  SetScreenConfig(ScreenConfig{});
}
BENCHMARK(BM_OpenSettingsSheetOnAirspace)->Arg(0)->Arg(1)->ArgNames({"800x480"})->Unit(benchmark::kMillisecond);

}  // namespace
