#pragma once
// Tints the pixels of a polygon by a value sampled from a byte grid laid over
// the map through a projection.
#include <cstdint>

#include "platform/os/types.h"

struct SDL_Surface;
class CProjection;

struct ByteGrid {
  int16_t width = 0, height = 0;
  const uint8_t* data = nullptr;  // width x height bytes, row 0 first
  double firstLon = 0, firstLat = 0;    // the first cell
  double secondLon = 0, secondLat = 0;  // columns run toward the second longitude, rows toward the second latitude
  const CProjection* projection = nullptr;
  plat::COLORREF tint = 0;
};

// x, y in 8.8 fixed point; 0..255, or -16384 for an empty grid.
int SampleGrid(const ByteGrid& grid, int x, int y);
// points: picture coordinates. 0 when done or nothing to do, -1 on error.
// The crossing buffer belongs to the calling thread, so threads may fill at once.
int FillPolygonFromGrid(SDL_Surface* surface, const plat::POINT* points, int count, const ByteGrid& grid);

float VectorLength(const float v[2]);
void NormalizeVector(const float in[2], float out[2]);
