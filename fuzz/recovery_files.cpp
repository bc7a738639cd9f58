// The flight's recovery files ("mqv_*.rcv") of any bytes: the same bytes as
// each file, each loaded as at a restart after a crash. A file that is not
// sound resets its object; none may take room for more than it holds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz/scratch_folder.h"
#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "flight/wind/WindProfile.h"
#include "platform/os/fs/device_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    const auto root = mvfuzz::ScratchFolder("mv_fuzz_recovery_files");
    std::filesystem::create_directories(root / "Recovery");
    plat::SetDeviceRoot(root.string());
    return root / "Recovery";
  }();
  for (const wchar_t* name :
       {CFlightTrace::kFileName, CFltStat::kFileName, CThermalList::kFileName, CWindProfile::kFileName}) {
    const std::filesystem::path path = folder / std::filesystem::path(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CFlightTrace trace;
  trace.Reset(100);
  trace.LoadState();
  CFltStat stats(&trace);
  stats.LoadState();
  CThermalList thermals;
  thermals.LoadState();
  CWindProfile wind(&trace);
  wind.LoadState();
  return 0;
}
