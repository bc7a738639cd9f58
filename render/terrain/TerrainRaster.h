#pragma once
// The smooth elevation raster and the hill shading of a terrain view: a surface
// of 16-bit elevation codes (metres; 0 = no terrain) sampled from the map on a
// coarse grid, and one shade byte per pixel (64 = flat) from the light direction.
#include <cstdint>
#include <functional>
#include <vector>

class CCanvas;
class ITerrainElevation;

struct GeoBox {
  double west, north, east, south;
};

// False when the view is too coarse for the raster (fewer than 4 pixels per
// sample) or there is nothing to draw on. spacingLon and spacingLat: the
// map's sample spacing in radians. drawLandMask puts a non-zero code on the
// land of the cleared canvas; only those pixels get elevations, the sea keeps 0.
bool RenderElevationRaster(CCanvas& canvas, const GeoBox& area, const ITerrainElevation& terrain, double spacingLon,
                           double spacingLat, const std::function<void()>& drawLandMask);

// Shades in surface memory order, one byte per pixel; empty when the view is
// too fine (below 20 m per pixel) or there is no surface.
const std::vector<uint8_t>* ComputeShading(CCanvas& canvas, std::vector<uint8_t>& shades,
                                           std::vector<uint8_t>& scratch, double metresPerPixel, double spacingLat,
                                           double light);

// Box blur of 2^shift over the first columns x rows of a grid with rows of
// rowWidth bytes; edges keep their values.
void BlurShadeGrid(std::vector<uint8_t>& grid, std::vector<uint8_t>& scratch, int shift, int columns, int rows,
                   int rowWidth);
