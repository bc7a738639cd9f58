// instrument-sim MODE [--pace MS]: an instrument of one NMEA dialect on a
// pseudo-terminal; prints the device to give the program as its port.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tools/instrument-sim/sim/InstrumentSimulator.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  SimDialect dialect{};
  if (argc < 2 || !CInstrumentSimulator::DialectOfName(argv[1], dialect)) {
    std::fprintf(stderr, "usage: instrument-sim MODE [--pace MS]\n  modes: %s\n", CInstrumentSimulator::kModeNames);
    return 2;
  }
  uint32_t pace = 1000;
  for (int i = 2; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--pace") == 0) pace = static_cast<uint32_t>(std::atoi(argv[++i]));
  CInstrumentSimulator sim(dialect);
  if (!sim.Open()) {
    std::fprintf(stderr, "instrument-sim: no pseudo-terminal\n");
    return 1;
  }
  std::printf("%s\n", sim.GetDevicePath().c_str());
  std::fflush(stdout);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  sim.Start(pace);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sim.Stop();
  return 0;
}
