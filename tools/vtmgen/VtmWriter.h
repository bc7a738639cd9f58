#pragma once
// Builds a terrain and map file from an elevation grid. Samples lie on one
// lattice for the whole map: sample (m, n) at longitude halfLon + m * spacing
// and latitude -halfLat + n * spacing, which is where the reader's tile rule
// expects them. Tile k covers samples k * samplesPerTile .. (k + 1) * samplesPerTile.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct VtmGrid {
  int firstColumn = 0;  // tile index of the first column, 0 at the prime meridian
  int firstRow = 0;     // tile index of the first row, 0 at the equator
  int tilesX = 1;
  int tilesY = 1;
  double tileWidth = 0.01;   // radians
  double tileHeight = 0.01;  // radians
  int samplesPerTile = 10;    // sample intervals per tile side
  std::function<int16_t(int m, int n)> elevation;
  uint32_t magic = 0x4D525456;
  uint8_t elevationSwitch = 0;
  bool withWater = false;  // one "Water" block in the first tile

  double SpacingLon() const { return tileWidth / samplesPerTile; }
  double SpacingLat() const { return tileHeight / samplesPerTile; }
  double SampleLon(int m) const { return SpacingLon() / 2 + m * SpacingLon(); }
  double SampleLat(int n) const { return -SpacingLat() / 2 + n * SpacingLat(); }
};

std::vector<uint8_t> BuildVtm(const VtmGrid& grid);
// False when the host file cannot be written.
bool WriteVtm(const VtmGrid& grid, const std::string& hostPath);
// Rolling hills and a valley, 0 .. about 2600 m: a landscape with some relief.
int16_t SyntheticHills(int m, int n);
