// The active task's state file ("mqv_task.rcv") of any bytes: loaded as at a
// restart after a crash (a file that is not sound resets the task), then
// saved again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz/scratch_folder.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "platform/os/fs/device_root.h"
#include "waypoints/tasks/ActiveTask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CSettings settings(false);
  static CUnitConverter units;
  static const std::filesystem::path file = [] {
    const auto root = mvfuzz::ScratchFolder("mv_fuzz_task_state");
    std::filesystem::create_directories(root);
    plat::SetDeviceRoot(root.string());
    settings.polar.mc = 1.0;
    settings.polar.Recalc(false);
    settings.system.recoverFolder = L"\\";
    units.SetMetricUnits();
    g_settings = &settings;
    g_activeUnits = &units;
    return root / "mqv_task.rcv";
  }();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CActiveTask task;
  if (task.LoadState()) task.SaveState(true);
  return 0;
}
