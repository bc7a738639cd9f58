// mventora_sample_map OUT.vtm: the map of the sample flight's country (34.4 to
// 37.8 S, 145.0 to 147.2 E): the Murray's plains at 110 to 180 m round the
// flight's track, a low range south of the river and the foothills of the
// Alps in the south-east; the river, its lake, the towns and the highway with
// their names, and the elevation bands. Made at build time into the shipped data.
// The shapes are drawn after the country's, not surveyed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/vtmgen/VtmWriter.h"

namespace {

constexpr double kRad = M_PI / 180;

double Bump(double lon, double lat, double cLon, double cLat, double radius) {
  const double dx = (lon - cLon) * std::cos(cLat * kRad), dy = lat - cLat;
  return std::exp(-(dx * dx + dy * dy) / (radius * radius));
}

// A ridge along the segment a-b (degrees), width in degrees.
double Ridge(double lon, double lat, double aLon, double aLat, double bLon, double bLat, double width) {
  const double vx = bLon - aLon, vy = bLat - aLat;
  const double t = std::clamp(((lon - aLon) * vx + (lat - aLat) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  const double dx = lon - (aLon + t * vx), dy = lat - (aLat + t * vy);
  return std::exp(-(dx * dx + dy * dy) / (width * width));
}

// Metres at a place (degrees): plains rising gently to the south-east, low
// swells a few kilometres across, hills and ranges.
double Height(double lon, double lat) {
  double h = 115 + 20 * (lon - 145.0) + 25 * (-35.5 - lat);
  h += 12 * std::sin(lon * 38) * std::cos(lat * 31) + 8 * std::sin((lon + lat) * 57);
  h -= 14 * Ridge(lon, lat, 145.5, -35.85, 146.05, -36.0, 0.03);   // the river's valley
  h -= 14 * Ridge(lon, lat, 146.05, -36.0, 146.95, -36.07, 0.03);
  h += 330 * Ridge(lon, lat, 146.17, -36.47, 146.27, -36.2, 0.035);  // the low range south of the river
  h += 420 * Bump(lon, lat, 146.7, -36.37, 0.14);                    // a granite plateau
  h += 1400 * Bump(lon, lat, 146.78, -36.73, 0.12);                  // a mountain of the foothills
  h += 700 * Bump(lon, lat, 147.1, -36.55, 0.25);
  h += 260 * Bump(lon, lat, 146.93, -36.1, 0.06);                    // hills by the eastern town
  h += 450 * Bump(lon, lat, 145.65, -37.0, 0.18);                    // ranges south of the southern turn
  // The airfield of the flight's take-off and landing lies at 137 m.
  h += (137 - h) * Bump(lon, lat, 146.345, -36.0, 0.05);
  return std::max(h, 80.0);
}

std::pair<double, double> At(double lon, double lat) { return {lon * kRad, lat * kRad}; }

VtmFeature Line(int element, bool cEnd, std::initializer_list<std::pair<double, double>> degrees) {
  VtmFeature feature;
  feature.element = element;
  feature.cEnd = cEnd;
  for (const auto& [lon, lat] : degrees) feature.points.push_back(At(lon, lat));
  return feature;
}

// A line as short pieces: a feature is kept in the tile of its first point,
// and a long one would vanish from views that do not hold that tile.
void AddPath(VtmGrid& grid, int element, bool cEnd, std::initializer_list<std::pair<double, double>> degrees) {
  constexpr double kPiece = 0.05;  // degrees
  const std::vector<std::pair<double, double>> corners(degrees);
  for (size_t i = 1; i < corners.size(); ++i) {
    const auto [lon0, lat0] = corners[i - 1];
    const auto [lon1, lat1] = corners[i];
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::hypot(lon1 - lon0, lat1 - lat0) / kPiece)));
    for (int k = 0; k < pieces; ++k) {
      const double a = double(k) / pieces, b = double(k + 1) / pieces;
      grid.features.push_back(Line(element, cEnd, {{lon0 + a * (lon1 - lon0), lat0 + a * (lat1 - lat0)},
                                                    {lon0 + b * (lon1 - lon0), lat0 + b * (lat1 - lat0)}}));
    }
  }
}

VtmFeature Square(int element, double lon, double lat, double half) {
  return Line(element, true, {{lon - half, lat - half}, {lon + half, lat - half}, {lon + half, lat + half},
                              {lon - half, lat + half}, {lon - half, lat - half}});
}

void AddCountry(VtmGrid& grid) {
  enum { kWater = 0, kRoad = 1, kHighway = 3, kTown = 4 };
  AddPath(grid, kWater, false, {{145.3, -35.9}, {145.57, -35.82}, {145.8, -35.93}, {146.0, -36.01}, {146.2, -35.98},
                         {146.39, -35.99}, {146.63, -35.98}, {146.92, -36.09}, {147.05, -36.06}});
  grid.features.push_back(Line(kWater, true, {{145.93, -36.0}, {146.02, -35.98}, {146.03, -36.03}, {145.95, -36.04},
                                              {145.93, -36.0}}));
  AddPath(grid, kWater, false, {{146.31, -36.36}, {146.27, -36.2}, {146.2, -36.03}});
  AddPath(grid, kHighway, true,
          {{146.92, -36.08}, {146.61, -36.15}, {146.31, -36.36}, {145.98, -36.55}, {145.57, -36.75}});
  AddPath(grid, kRoad, false, {{146.0, -36.02}, {146.39, -35.99}, {146.63, -35.98}, {146.92, -36.08}});
  AddPath(grid, kRoad, false, {{146.39, -35.99}, {146.32, -35.6}, {146.27, -35.33}});
  struct Place {
    const char* name;
    double lon, lat;
    uint8_t kind;  // 16 town, 4 village, 1 hamlet
  };
  const Place places[] = {{"Albury", 146.92, -36.08, 16},   {"Wangaratta", 146.31, -36.36, 16},
                          {"Corowa", 146.39, -35.99, 16},   {"Benalla", 145.98, -36.55, 16},
                          {"Yarrawonga", 146.0, -36.02, 4}, {"Rutherglen", 146.46, -36.05, 4},
                          {"Howlong", 146.63, -35.98, 4},   {"Urana", 146.27, -35.33, 4},
                          {"Jerilderie", 145.73, -35.36, 4}, {"Chiltern", 146.61, -36.15, 1},
                          {"Oaklands", 146.16, -35.56, 1}};
  for (const Place& p : places) {
    if (p.kind == 16) grid.features.push_back(Square(kTown, p.lon, p.lat, 0.012));
    const auto [lon, lat] = At(p.lon, p.lat);
    grid.names.push_back(VtmName{lon, lat, p.kind, p.name});
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mventora_sample_map OUT.vtm\n");
    return 2;
  }
  VtmGrid grid;
  grid.tileWidth = grid.tileHeight = 0.01;  // radians
  grid.firstColumn = 253;                    // 2.53 rad east
  grid.firstRow = -66;                       // 0.66 rad south
  grid.tilesX = 4;
  grid.tilesY = 6;
  grid.samplesPerTile = 64;
  grid.elevation = [&grid](int m, int n) {
    return static_cast<int16_t>(std::lround(Height(grid.SampleLon(m) / kRad, grid.SampleLat(n) / kRad)));
  };
  grid.withBands = true;
  AddCountry(grid);
  if (!WriteVtm(grid, argv[1])) {
    std::fprintf(stderr, "mventora_sample_map: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
