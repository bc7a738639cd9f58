// The flight logger: the cost of one fix in flight without a file (the state
// machine, the B record and the digest) and with the file (two write-through
// writes: the line and its mirror), and the line writer's throughput.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/memory/FixedAllocPool.h"
#include "core/text/DayNumber.h"
#include "igc/logger/IgcLineWriter.h"
#include "igc/logger/IgcLogger.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/fs/file.h"

namespace {
const char* const kRoot = "/tmp/mv-bench-igc-logger";

class CBenchHost : public CIgcLoggerHost {
 public:
  SIgcLoggerSettings GetSettings() override {
    SIgcLoggerSettings s;
    s.hasSettings = true;
    s.folderFlights = L"\\Flights\\";
    s.recoverFolder = L"\\Recover\\";
    s.permanentOn = true;  // never lands: every fix is a flying fix
    return s;
  }
  bool IsCountdownShown() override { return false; }
};

CGpsFix Fix(int second) {
  CGpsFix fix;
  fix.quality = fix::k3D;
  fix.time = MakeDate(2024, 5, 3) + second / 86400.0;
  fix.latitude = 0.8 + second * 1e-6;
  fix.longitude = 0.2 + second * 1e-6;
  fix.gpsAltitude = fix.navigationAltitude = fix.pressureAltitude = 1000 + second % 500;
  fix.groundSpeed = 25;
  fix.track = 1.0;
  fix.vario = 1.5;
  fix.hdop = 1.0;
  fix.flags = fix::kNoAirspeed | fix::kNoHeading;
  return fix;
}

void Prepare() {
  InitFixedAllocPool();
  std::filesystem::remove_all(kRoot);
  std::filesystem::create_directories(kRoot);
  plat::SetDeviceRoot(kRoot);
}

void LoggerPerFix(benchmark::State& state) {
  Prepare();
  const int readerMode = int(state.range(0));
  CBenchHost host;
  CIgcLogger logger(host);
  int second = 0;
  for (int i = 0; i < 60; ++i) logger.LogFix(Fix(second++), false, readerMode);
  for (auto _ : state) logger.LogFix(Fix(second++), false, readerMode);
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(readerMode == 1 ? "with file" : "without file");
}
BENCHMARK(LoggerPerFix)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

void LineWriterThroughput(benchmark::State& state) {
  Prepare();
  { plat::File file; file.Open(L"\\flight.igc", plat::GENERIC_WRITE, 0, plat::CREATE_NEW); }
  CIgcLineWriter writer;
  if (!writer.Open(L"\\flight.igc", L"\\mirror.rcv")) state.SkipWithError("cannot open");
  const std::wstring line = L"B1000004550197N01127549EA003800040000900000040";
  for (auto _ : state) writer.WriteLine(line);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * int64_t(line.size() + 2));
}
BENCHMARK(LineWriterThroughput)->Unit(benchmark::kMicrosecond);
}  // namespace
