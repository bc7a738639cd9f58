// A flight of 1000 IGC lines from a Qel recorder at 115200 bps: the download
// against the time the line needs for its bytes. The simulator on a pty
// gives each byte it sends its time at the line's rate, so the ratio shows
// what the link adds: its requests of 50 lines, turnarounds, waits.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "drivers/qel/link/QelLink.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/registry/registry.h"
#include "platform/os/text/text.h"
#include "tools/recorder-sim/line/SimLine.h"
#include "tools/recorder-sim/qel/QelSimulator.h"

namespace {

constexpr int kRate = 115200;
constexpr size_t kLines = 1000;

bool MapPort(const std::string& slave) {
  plat::RegKey key;
  return key.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports") == 0 &&
         key.SetString(L"COM7", plat::Utf8ToWide(slave)) == 0;
}

// The first lines of the real flight.
std::string Flight() {
  std::ifstream in(std::string(MV_BENCH_DATA_DIR) + "/igc/0asljd01.igc", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  size_t at = 0;
  for (size_t i = 0; i < kLines && at != std::string::npos; ++i) at = text.find('\n', at + 1);
  return at == std::string::npos ? text : text.substr(0, at + 1);
}

void BM_QelDownload1000LinesAt115200(benchmark::State& state) {
  char root[] = "/tmp/mv-bench-qel-XXXXXX";
  if (!mkdtemp(root) || plat::SetDeviceRoot(root) != 0) return state.SkipWithError("no device root");
  CSimLine line;
  std::string error;
  if (!line.Open(error) || !MapPort(line.SlavePath())) return state.SkipWithError("no pty");
  CQelSimulator::Options options;
  options.lineRate = kRate;
  CQelSimulator sim(options);
  if (!sim.AddFlight("F.IGC", Flight())) return state.SkipWithError("no flight");
  sim.Start(line.Master());
  qel::CCommLink link;
  if (link.Open(L"COM7:115200", false) != 0 || link.ReadFlightList() != 0)
    return state.SkipWithError("no contact at 115200");
  double ratioOut = 0, ratioBoth = 0;
  for (auto _ : state) {
    const int64_t in0 = sim.BytesIn(), out0 = sim.BytesOut();
    const auto start = std::chrono::steady_clock::now();
    const int rc = link.ReadFlight(1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rc != 0) return state.SkipWithError("download failed");
    state.SetIterationTime(seconds);
    const double hostBytes = double(sim.BytesIn() - in0), recorderBytes = double(sim.BytesOut() - out0);
    ratioOut = seconds / (recorderBytes * 10 / kRate);
    ratioBoth = seconds / ((hostBytes + recorderBytes) * 10 / kRate);
    state.counters["recorder_bytes"] = recorderBytes;
    state.counters["host_bytes"] = hostBytes;
  }
  state.counters["x_line_time_recorder_bytes"] = ratioOut;
  state.counters["x_line_time_both_ways"] = ratioBoth;
  link.Close();
  sim.Stop();
}
BENCHMARK(BM_QelDownload1000LinesAt115200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
