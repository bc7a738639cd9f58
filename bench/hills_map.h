#pragma once
// A generated map of 4 x 4 tiles of 64 x 64 samples (about 250 km square at
// the origin), open under its own device root for a benchmark's lifetime.
#include <filesystem>
#include <string>

#include "platform/os/fs/device_root.h"
#include "terrain/Terrain.h"
#include "tools/vtmgen/VtmWriter.h"

struct HillsMap {
  explicit HillsMap(const std::string& folder) : root(std::filesystem::temp_directory_path() / folder) {
    std::filesystem::create_directories(root);
    plat::SetDeviceRoot(root.string());
    grid.tilesX = grid.tilesY = 4;
    grid.samplesPerTile = 64;
    grid.elevation = SyntheticHills;
    WriteVtm(grid, (root / "hills.vtm").string());
    terrain.Open(L"\\hills.vtm", nullptr);
  }
  ~HillsMap() {
    terrain.Close();
    std::filesystem::remove_all(root);
  }

  std::filesystem::path root;
  VtmGrid grid;
  CTerrain terrain;
};
