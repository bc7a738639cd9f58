// vtmgen OUT.vtm [tilesX tilesY samplesPerTile]: writes a map of synthetic hills
// around 0 E 0 N with tiles of 0.01 rad.
#include <cstdio>
#include <cstring>

#include "tools/cli/WholeNumber.h"
#include "tools/vtmgen/VtmWriter.h"

namespace {
const char kUsage[] =
    "usage: vtmgen OUT.vtm [TILES_X TILES_Y SAMPLES_PER_TILE]\n"
    "  writes a map of synthetic hills around 0 E 0 N, tiles of 0.01 rad;\n"
    "  1 to 100 tiles each way (4 by default), 1 to 1000 samples per tile (64)\n";
}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The sizes come all three or not at all. The count is tested first, so argv[1] is not touched
  // when there are no arguments, and a leading '-' is refused as an unknown option.
  if ((argc != 2 && argc != 5) || argv[1][0] == '-') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  VtmGrid grid;
  grid.tileWidth = grid.tileHeight = 0.01;
  long sizes[3] = {4, 4, 64};
  // With the path alone the loop does not run and the defaults stand. The first two sizes may
  // reach 100, the third 1000.
  for (int k = 0; argc == 5 && k < 3; ++k)
    if (!ParseWholeNumber(argv[2 + k], 1, k < 2 ? 100 : 1000, sizes[k])) {
      std::fprintf(stderr, "vtmgen: bad grid size %s\n%s", argv[2 + k], kUsage);
      return 2;
    }
  grid.tilesX = static_cast<int>(sizes[0]);
  grid.tilesY = static_cast<int>(sizes[1]);
  grid.samplesPerTile = static_cast<int>(sizes[2]);
  // The first column and row stay 0, so the tiles extend east and north from the origin.
  grid.elevation = SyntheticHills;
  if (!WriteVtm(grid, argv[1])) {
    std::fprintf(stderr, "vtmgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
