// mventora_sample_map OUT.vtm: the map of the sample flight's country (35.3 to
// 36.9 S, 145.8 to 146.6 E, and around): a plain of about 110 to 160 m with
// low ridges, with its elevation bands. Made at build time into the shipped data.
#include <cmath>
#include <cstdio>

#include "tools/vtmgen/VtmWriter.h"

namespace {
int16_t Plain(int m, int n) {
  const double x = m * 0.05, y = n * 0.05;
  const double ridge = 60 * std::exp(-std::pow(std::sin(x * 0.9 + y * 0.4), 2) * 8);
  return static_cast<int16_t>(125 + 20 * std::sin(x * 0.6) * std::cos(y * 0.45) + ridge);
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
  grid.samplesPerTile = 32;
  grid.elevation = Plain;
  grid.withBands = true;
  if (!WriteVtm(grid, argv[1])) {
    std::fprintf(stderr, "mventora_sample_map: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
