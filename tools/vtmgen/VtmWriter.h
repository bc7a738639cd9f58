#pragma once
// Builds a terrain and map file from an elevation grid. Samples lie on one
// lattice for the whole map: sample (m, n) at longitude halfLon + m * spacing
// and latitude -halfLat + n * spacing, which is where the reader's tile rule
// expects them. Tile k covers samples k * samplesPerTile .. (k + 1) * samplesPerTile.
// Besides the samples it writes the vector sections: elevation bands traced
// from the grid at three levels of detail, map elements and place names.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A polyline or polygon of one map element (index 0-17), in radians. cEnd:
// the record that ends it is a C end (else an A end); the drawing tells by it
// which element of a shared block it is and whether it is filled.
struct VtmFeature {
  int element = 0;
  bool cEnd = false;
  std::vector<std::pair<double, double>> points;  // longitude, latitude
};

struct VtmName {
  double longitude = 0;
  double latitude = 0;
  uint8_t flag = 16;  // class bits: 16 towns, 4 villages, 1 hamlets
  std::string text;   // UTF-8
};

struct VtmGrid {
  int firstColumn = 0;  // tile index of the first column, 0 at the prime meridian
  int firstRow = 0;     // tile index of the first row, 0 at the equator
  int tilesX = 1;
  int tilesY = 1;
  double tileWidth = 0.01;   // radians
  double tileHeight = 0.01;  // radians
  int samplesPerTile = 10;    // sample intervals per tile side
  // Metres; below 0 is sea: the bands' coast leaves it out.
  std::function<int16_t(int m, int n)> elevation;
  uint32_t magic = 0x4D525456;
  uint8_t elevationSwitch = 0;
  bool withWater = false;  // one "Water" block in the first tile
  bool withBands = false;  // elevation bands every 300, 100 and 50 m
  std::vector<VtmFeature> features;  // each kept in the tile of its first point
  std::vector<VtmName> names;

  double SpacingLon() const { return tileWidth / samplesPerTile; }
  double SpacingLat() const { return tileHeight / samplesPerTile; }
  double SampleLon(int m) const { return SpacingLon() / 2 + m * SpacingLon(); }
  double SampleLat(int n) const { return -SpacingLat() / 2 + n * SpacingLat(); }
  double VectorUnit() const { return tileWidth / 65536.0; }
};

std::vector<uint8_t> BuildVtm(const VtmGrid& grid);
// False when the host file cannot be written.
bool WriteVtm(const VtmGrid& grid, const std::string& hostPath);
// Rolling hills and a valley, 0 .. about 2600 m: a landscape with some relief.
int16_t SyntheticHills(int m, int n);
// A landscape for map pictures on a grid of the given samples: hills, a
// mountain, a lake, a river, towns joined by roads, a rail line and forests,
// with their names.
void AddSampleLandscape(VtmGrid& grid);
