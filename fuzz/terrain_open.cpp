// The map database on arbitrary file contents: open, then point queries.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/os/fs/device_root.h"
#include "terrain/Terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = [] {
    auto dir = std::filesystem::temp_directory_path() / "mv_fuzz_terrain";
    std::filesystem::create_directories(dir);
    plat::SetDeviceRoot(dir.string());
    return dir;
  }();
  std::ofstream(root / "map.vtm", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CTerrain terrain;
  if (!terrain.Open(L"\\map.vtm", nullptr)) return 0;
  for (double lon = -0.05; lon < 0.05; lon += 0.0037)
    for (double lat = -0.05; lat < 0.05; lat += 0.0041) terrain.GetElevation(lon, lat);
  double lon, lat;
  terrain.GetCentre(&lon, &lat);
  return 0;
}
