// norvik-sim: a recorder of the binary link on a pseudo-terminal, for trying
// a download with no recorder at hand.
//
//   norvik-sim [--vario] [--pace MS] [--serial N] [IMAGE.NVK ...]
//
// Prints the slave device; map a port to it (HKLM "SOFTWARE\Skarvel\Ports",
// value "COM1") and download with the Norvik library. Without images it
// serves two built-in flights.
#include <fcntl.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/norvik-sim/sim/NorvikSimulator.h"
#include "tools/norvik-sim/sim/NvkImageBuilder.h"

int main(int argc, char** argv) {
  CNorvikSimulator::Options options;
  std::vector<std::vector<uint8_t>> images;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--vario")) {
      options.behindVario = true;
    } else if (!std::strcmp(argv[i], "--pace") && i + 1 < argc) {
      options.paceMs = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--serial") && i + 1 < argc) {
      options.serial = static_cast<uint16_t>(std::atoi(argv[++i]));
    } else {
      std::ifstream in(argv[i], std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "norvik-sim: cannot read %s\n", argv[i]);
        return 2;
      }
      images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  if (images.empty()) {
    SampleFlightPlan first, second;
    second.flightNumber = 2;
    second.takeoff = 14 * 3600;
    second.pilot = "JANE ROE";
    images = {BuildSampleFlight(first), BuildSampleFlight(second)};
  }
  CNorvikSimulator sim(options);
  for (const auto& image : images)
    if (!sim.AddFlight(image)) {
      std::fprintf(stderr, "norvik-sim: an image has no date or fixes, or memory is full\n");
      return 2;
    }
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    std::perror("norvik-sim: pty");
    return 1;
  }
  std::printf("%s\n", ptsname(master));
  std::fflush(stdout);
  sim.Serve(master);
  return 0;
}
