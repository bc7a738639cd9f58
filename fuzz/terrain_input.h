#pragma once
// One fuzz input as the map file "\map.vtm" under a device root of its own,
// opened as the program opens a map. Shared by the map database's programs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "platform/os/fs/device_root.h"
#include "terrain/Terrain.h"

namespace mvfuzz {

inline bool OpenTerrainInput(const char* folder, const uint8_t* data, size_t size, CTerrain& terrain) {
  static const std::filesystem::path root = [folder] {
    auto dir = mvfuzz::ScratchFolder(folder);
    std::filesystem::create_directories(dir);
    plat::SetDeviceRoot(dir.string());
    return dir;
  }();
  std::ofstream(root / "map.vtm", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return terrain.Open(L"\\map.vtm", nullptr);
}

}  // namespace mvfuzz
