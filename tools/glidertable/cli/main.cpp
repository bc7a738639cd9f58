// glidertable CSV OUT.cpp: writes the built-in glider table's source from the
// published polars; fails on a line it cannot read or a row that is no
// plausible polar.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/glidertable/GliderRows.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: glidertable GLIDERS.csv OUT.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<SGliderSource> sources;
  std::vector<SGliderRow> rows;
  std::string error = "cannot be read";
  if (!in || !ReadGliderCsv(in, sources, error) || !BuildGliderRows(sources, rows, error)) {
    std::fprintf(stderr, "glidertable: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Written aside and renamed, so a stopped build leaves no half table.
  const std::string part = std::string(argv[2]) + ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    WriteGliderTable(out, rows);
    if (!out.flush()) {
      std::fprintf(stderr, "glidertable: cannot write %s\n", part.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, argv[2], ec);
  if (ec) {
    std::fprintf(stderr, "glidertable: %s: %s\n", argv[2], ec.message().c_str());
    return 1;
  }
  return 0;
}
