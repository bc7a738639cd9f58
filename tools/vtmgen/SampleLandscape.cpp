// A small country for map pictures: plains at 200 m, a mountain in the
// north-west, a lake in the south-east fed by a river, three towns with roads
// and a rail line between them, a forest, and the names of places.
#include <cmath>

#include "tools/vtmgen/VtmWriter.h"

namespace {

// Maps fractions of the area to coordinates: u runs from west to east and v from south to north, 0
// to 1. With west 8 and width 2, u 0.5 gives 9. The landscape thus keeps its layout wherever the
// grid lies and whatever its size.
struct Frame {
  double west, south, width, height;
  std::pair<double, double> At(double u, double v) const { return {west + u * width, south + v * height}; }
};

// A round hill of height 1 at (cu, cv), falling to about 0.61 at distance sigma and to 0.14 at
// twice that.
double Bump(double u, double v, double cu, double cv, double sigma) {
  return std::exp(-((u - cu) * (u - cu) + (v - cv) * (v - cv)) / (2 * sigma * sigma));
}

// Points are taken as given and a ring is not closed here, so an area has to repeat its first
// point at the end.
VtmFeature Shape(const Frame& f, int element, bool cEnd, std::initializer_list<std::pair<double, double>> uv) {
  VtmFeature feature;
  feature.element = element;
  feature.cEnd = cEnd;
  for (const auto& [u, v] : uv) feature.points.push_back(f.At(u, v));
  return feature;
}

// A closed square of side 2r round (u, v).
VtmFeature Square(const Frame& f, int element, double u, double v, double r) {
  return Shape(f, element, true, {{u - r, v - r}, {u + r, v - r}, {u + r, v + r}, {u - r, v + r}, {u - r, v - r}});
}

}  // namespace

// Replaces the grid's elevation function but appends to its features and names. The tile counts,
// sizes and first tile must be set before the call, since the frame and sample counts are worked
// out from them.
void AddSampleLandscape(VtmGrid& g) {
  const int columns = g.tilesX * g.samplesPerTile, rows = g.tilesY * g.samplesPerTile;
  // The counts are captured by value, because the grid keeps this function after the call has
  // returned.
  g.elevation = [columns, rows](int m, int n) {
    const double u = double(m) / columns, v = double(n) / rows;
    // At u 0.3, v 0.7 this gives about 200 + 2600 = 2800 m; the second hill adds next to nothing
    // there. In the middle of the basin about 200 - 190 = 10 m remain.
    double h = 200 + 2600 * Bump(u, v, 0.3, 0.7, 0.12) + 900 * Bump(u, v, 0.15, 0.35, 0.07);
    h -= 190 * Bump(u, v, 0.72, 0.3, 0.06);  // the lake's basin
    // The formula stays at 10 m or more as it stands. The floor matters once a basin is dug deeper
    // than 200 m, since BuildBandBlocks takes samples below 0 as sea.
    return static_cast<int16_t>(std::max(0.0, h));
  };
  g.withBands = true;
  const Frame f{g.SampleLon(g.firstColumn * g.samplesPerTile), g.SampleLat(g.firstRow * g.samplesPerTile),
                g.tilesX * g.tileWidth, g.tilesY * g.tileHeight};
  enum { kWater = 0, kRoad = 1, kRail = 2, kHighway = 3, kTown = 4, kForest = 6 };
  g.features.push_back(Shape(f, kWater, true, {{0.66, 0.25}, {0.78, 0.24}, {0.8, 0.34}, {0.7, 0.37}, {0.66, 0.25}}));
  // The river shares the lake's element number, but its first and last points differ, so it stays
  // an open line.
  g.features.push_back(Shape(f, kWater, false, {{0.38, 0.62}, {0.48, 0.52}, {0.58, 0.45}, {0.68, 0.36}}));
  g.features.push_back(Square(f, kTown, 0.55, 0.62, 0.02));
  g.features.push_back(Square(f, kTown, 0.85, 0.75, 0.015));
  g.features.push_back(Square(f, kTown, 0.45, 0.2, 0.015));
  // Highway and road start and end on the centres of the town squares above, so moving a town
  // means changing these points and its name below as well.
  g.features.push_back(Shape(f, kHighway, true, {{0.45, 0.2}, {0.5, 0.4}, {0.55, 0.62}}));
  g.features.push_back(Shape(f, kRoad, false, {{0.55, 0.62}, {0.7, 0.7}, {0.85, 0.75}}));
  // The rail line's ends lie 0.01 off the town centres, which keeps it apart from the roads there.
  g.features.push_back(Shape(f, kRail, false, {{0.45, 0.19}, {0.65, 0.5}, {0.85, 0.74}}));
  g.features.push_back(Shape(f, kForest, true, {{0.55, 0.85}, {0.7, 0.82}, {0.72, 0.93}, {0.58, 0.95}, {0.55, 0.85}}));
  // The other element kinds, small, round the towns.
  enum { kGlacier = 5, kField = 7, kGrass = 8, kMinorWater = 9, kStreet = 10, kMinorRoad = 11, kTrack = 12,
         kAirport = 13, kPowerLine = 14, kMinorForest = 15, kMinorField = 16, kMinorGrass = 17 };
  // Sits on the summit of the main hill, at the same u and v as in the elevation formula.
  g.features.push_back(Square(f, kGlacier, 0.3, 0.7, 0.015));
  g.features.push_back(Shape(f, kField, false, {{0.6, 0.55}, {0.64, 0.55}, {0.64, 0.58}, {0.6, 0.58}, {0.6, 0.55}}));
  g.features.push_back(Square(f, kGrass, 0.5, 0.56, 0.015));
  g.features.push_back(Shape(f, kMinorField, false, {{0.4, 0.15}, {0.43, 0.15}, {0.43, 0.18}, {0.4, 0.15}}));
  g.features.push_back(Square(f, kMinorGrass, 0.5, 0.15, 0.01));
  g.features.push_back(Square(f, kMinorForest, 0.9, 0.8, 0.02));
  g.features.push_back(Shape(f, kMinorWater, false, {{0.86, 0.9}, {0.86, 0.77}}));
  g.features.push_back(Shape(f, kStreet, false, {{0.53, 0.6}, {0.57, 0.64}}));
  g.features.push_back(Shape(f, kMinorRoad, true, {{0.53, 0.64}, {0.57, 0.6}}));
  g.features.push_back(Shape(f, kTrack, false, {{0.85, 0.75}, {0.95, 0.7}}));
  g.features.push_back(Shape(f, kAirport, true, {{0.62, 0.68}, {0.66, 0.7}}));
  g.features.push_back(Shape(f, kPowerLine, false, {{0.2, 0.2}, {0.45, 0.2}}));
  const std::pair<const char*, std::pair<double, double>> towns[] = {
      {"Lindau", {0.55, 0.62}}, {"Bergen", {0.85, 0.75}}, {"Seefeld", {0.45, 0.2}}};
  // The positions repeat the centres of the three town squares.
  for (const auto& [name, uv] : towns) g.names.push_back(VtmName{f.At(uv.first, uv.second).first, f.At(uv.first, uv.second).second, 16, name});
  // This name and the next use the centres of the hill and the basin in the elevation formula; the
  // last one lies inside the forest outline.
  g.names.push_back(VtmName{f.At(0.3, 0.7).first, f.At(0.3, 0.7).second, 4, "Hochhorn"});
  g.names.push_back(VtmName{f.At(0.72, 0.3).first, f.At(0.72, 0.3).second, 4, "Blausee"});
  g.names.push_back(VtmName{f.At(0.6, 0.9).first, f.At(0.6, 0.9).second, 1, "Tannwald"});
}
