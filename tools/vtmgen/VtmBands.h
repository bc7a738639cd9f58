#pragma once
// The elevation-band blocks of one tile: polygons of the areas at or above
// each band elevation, traced from the tile's samples.
#include <cstdint>
#include <vector>

struct VtmGrid;

// Records (5 bytes each) of the three band sections of tile (tx, ty).
void BuildBandBlocks(const VtmGrid& g, int tx, int ty, std::vector<uint8_t> blocks[3]);
