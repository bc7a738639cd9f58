// The map database on arbitrary file contents: open, then point queries.
#include <cstddef>
#include <cstdint>

#include "fuzz/terrain_input.h"
#include "terrain/Terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTerrain terrain;
  if (!mvfuzz::OpenTerrainInput("mv_fuzz_terrain", data, size, terrain)) return 0;
  for (double lon = -0.05; lon < 0.05; lon += 0.0037)
    for (double lat = -0.05; lat < 0.05; lat += 0.0041) terrain.GetElevation(lon, lat);
  double lon, lat;
  terrain.GetCentre(&lon, &lat);
  return 0;
}
