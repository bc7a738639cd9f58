// A flight downloaded from the traffic device at its binary rate of 38400
// bps, against the time the line needs for the bytes that moved both ways.
// The simulator gives each byte its time at that rate, so the ratio shows
// what the link adds: waits, polls and turnarounds between blocks.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <string>

#include "core/io/StrmHeap.h"
#include "drivers/kestra/link/KestraLink.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"
#include "tools/recorder-sim/kestra/KestraSimulator.h"
#include "tools/recorder-sim/line/SimLine.h"

namespace {

constexpr double kRate = 38400;
constexpr size_t kFlightBytes = 40000;

bool MapPort(const std::string& slave) {
  plat::RegKey key;
  return key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports") == 0 &&
         key.SetString(L"COM7", plat::Utf8ToWide(slave)) == 0;
}

void BM_KestraDownload40kAt38400(benchmark::State& state) {
  char root[] = "/tmp/mv-bench-kestra-XXXXXX";
  if (!mkdtemp(root) || plat::SetDeviceRoot(root) != 0) return state.SkipWithError("no device root");
  CSimLine line;
  std::string error;
  if (!line.Open(error) || !MapPort(line.SlavePath())) return state.SkipWithError("no pty");
  CKestraSimFlight flight;
  if (!MakeKestraSimFlight(std::string(MV_BENCH_DATA_DIR) + "/igc/0asljd01.igc", flight, error))
    return state.SkipWithError("no flight");
  // The first 40 kB, cut at a line end.
  flight.igc.resize(flight.igc.find('\n', kFlightBytes) + 1);
  CKestraSimulator::Options options;
  options.lineRate = static_cast<int>(kRate);
  CKestraSimulator sim(options);
  sim.AddFlight(flight);
  sim.Start(line.Master());
  CKestraLink link;
  if (link.Open(L"COM7:38400,N,8,1,---", 5000, false) != 0 || link.ReadFlightList() != 0)
    return state.SkipWithError("no device");
  double ratio = 0;
  for (auto _ : state) {
    const int64_t in0 = sim.BytesIn(), out0 = sim.BytesOut();
    CStrmHeap out;
    const auto start = std::chrono::steady_clock::now();
    const int rc = link.ReadFlight(0, out);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rc != 0 || out.GetSize() != flight.igc.size()) return state.SkipWithError("download failed");
    state.SetIterationTime(seconds);
    const double bytes = double(sim.BytesIn() - in0 + sim.BytesOut() - out0);
    ratio = seconds / (bytes * 10 / kRate);
    state.counters["line_bytes"] = bytes;
  }
  state.counters["x_line_time"] = ratio;
  link.Close();
  sim.Stop();
}
BENCHMARK(BM_KestraDownload40kAt38400)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
