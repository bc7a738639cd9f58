// An LO4 logger's whole flight memory (three blocks of 32 KB, the download of
// every flight) at 38400 bps against the time the line needs for its bytes.
// The logger simulator on a pty gives each byte its time at the line's rate,
// so the ratio shows what the link adds: the sync and pause before each
// command, the 5 ms polls of a block.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include "drivers/ostrel4/flights/Lo4FlightMemory.h"
#include "drivers/ostrel4/link/Lo4Link.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"
#include "tools/recorder-sim/line/SimLine.h"
#include "tools/recorder-sim/lo4/Lo4Simulator.h"

namespace {

constexpr int kRate = 38400;

void BM_Lo4FlightMemoryAt38400(benchmark::State& state) {
  char root[] = "/tmp/mv-bench-lo4-XXXXXX";
  if (!mkdtemp(root) || plat::SetDeviceRoot(root) != 0) return state.SkipWithError("no device root");
  CSimLine line;
  std::string error;
  plat::RegKey key;
  if (!line.Open(error) || key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports") != 0 ||
      key.SetString(L"COM7", plat::Utf8ToWide(line.SlavePath())) != 0)
    return state.SkipWithError("no pty");
  CLo4Simulator::Options options;
  options.lineRate = kRate;
  CLo4Simulator sim(options, std::vector<uint8_t>(lo4::kFlightMemorySize, 3));
  sim.Start(line.Master());
  lo4::CLo4Link link;
  if (link.PortOpen(L"COM7:", kRate) != 0 || link.KeepAwake(2000, false) != 0) return state.SkipWithError("no sync");
  double ratio = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int block = 0; block < lo4::kFlightBlocks; ++block) {
      if (link.SendCommand(uint8_t('0' + block)) != 0 ||
          link.ReadBlock(lo4::kFlightBlockSize, block * lo4::kFlightBlockSize, lo4::kFlightMemorySize, false) !=
              lo4::kFlightBlockSize)
        return state.SkipWithError("a block failed");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    const double lineBytes = lo4::kFlightBlocks * (lo4::kFlightBlockSize + 1.0) + lo4::kFlightBlocks * 2.0;
    ratio = seconds / (lineBytes * 10 / kRate);
  }
  state.counters["x_line_time"] = ratio;
  link.PortClose();
  sim.Stop();
}
BENCHMARK(BM_Lo4FlightMemoryAt38400)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
