// vtmgen OUT.vtm [tilesX tilesY samplesPerTile]: writes a map of synthetic hills
// around 0 E 0 N with tiles of 0.01 rad.
#include <cstdio>
#include <cstdlib>

#include "tools/vtmgen/VtmWriter.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: vtmgen OUT.vtm [tilesX tilesY samplesPerTile]\n");
    return 2;
  }
  VtmGrid grid;
  grid.tileWidth = grid.tileHeight = 0.01;
  grid.tilesX = argc == 5 ? std::atoi(argv[2]) : 4;
  grid.tilesY = argc == 5 ? std::atoi(argv[3]) : 4;
  grid.samplesPerTile = argc == 5 ? std::atoi(argv[4]) : 64;
  if (grid.tilesX < 1 || grid.tilesY < 1 || grid.samplesPerTile < 1 || grid.samplesPerTile > 1000) {
    std::fprintf(stderr, "vtmgen: bad grid size\n");
    return 2;
  }
  grid.elevation = SyntheticHills;
  if (!WriteVtm(grid, argv[1])) {
    std::fprintf(stderr, "vtmgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
