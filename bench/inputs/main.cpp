// mv-bench-inputs DIR: writes the inputs `make bench-load` times the loader on:
// CUP files of 50 000 and 500 000 points, the national OpenAir file 20 and 200
// times over (and its airspaces without arcs or circles, 200 times), IGC flights of 1, 10 and 50 hours at 1 s, and an empty file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/support/BenchInputs.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

std::string Repeated(const std::string& path, int times) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string out;
  for (int i = 0; i < times; ++i) out += text.str() + "\n";
  return out;
}

// The file's airspaces drawn with points alone ("DP"): those with an arc or
// circle are left out.
std::string PolygonsOnly(const std::string& text) {
  std::istringstream lines(text);
  std::string out, airspace, line;
  bool curved = false;
  auto flush = [&] {
    if (!curved) out += airspace;
    airspace.clear();
    curved = false;
  };
  while (std::getline(lines, line)) {
    if (line.rfind("AC", 0) == 0) flush();
    if (line.rfind("DA", 0) == 0 || line.rfind("DB", 0) == 0 || line.rfind("DC", 0) == 0) curved = true;
    airspace += line + "\n";
  }
  flush();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mv-bench-inputs DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string openAir = std::string(MV_BENCH_DATA_DIR) + "/airspace/AirspaceAus-DAA.txt";
  const std::pair<std::string, std::string> files[] = {
      {"empty.cup", ""},
      {"cup-50000.cup", NationalCupText(50000)},
      {"cup-500000.cup", NationalCupText(500000)},
      {"openair-x20.txt", Repeated(openAir, 20)},
      {"openair-x200.txt", Repeated(openAir, 200)},
      {"openair-polygons-x200.txt", PolygonsOnly(Repeated(openAir, 200))},
      {"igc-1h.igc", FlightIgcText(3600)},
      {"igc-10h.igc", FlightIgcText(36000)},
      {"igc-50h.igc", FlightIgcText(180000)},
  };
  for (const auto& [name, text] : files)
    if (!Write(dir + "/" + name, text)) {
      std::fprintf(stderr, "mv-bench-inputs: cannot write %s/%s\n", dir.c_str(), name.c_str());
      return 1;
    }
  return 0;
}
